// The module's cone-surface reader on any SAT text: the list it makes is
// walked and freed; nothing may read or write past a line or a value.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "emulator/core/session.h"
#include "host/ads.h"
#include "solid/cone_surface_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nbemu::Session session;  // the host's result buffers
  static const std::string path = "/tmp/nb_sat_fuzz_" + std::to_string(::getpid()) + ".sat";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  resbuf* cones = nb::readConeSurfaces(path.c_str());
  // One sublist a record, never more values than a record holds.
  int depth = 0;
  int reals = 0;
  for (const resbuf* node = cones; node; node = node->rbnext) {
    if (node->restype == RTLB && ++depth == 2) reals = 0;
    if (node->restype == RTLE) --depth;
    if (node->restype == RTREAL && (depth != 2 || ++reals > nb::kConeValues)) __builtin_trap();
  }
  if (depth != 0) __builtin_trap();
  ads_relrb(cones);
  session.transcript().clear();
  return 0;
}
