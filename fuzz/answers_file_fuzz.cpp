// A whole answers file: read as --answers reads it, then every answer given
// to a prompt in turn, points parsed as a typed point is.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "emulator/core/session.h"
#include "emulator/picking/point_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nbemu::Session session;
  static const std::string path = "/tmp/nb_answers_fuzz_" + std::to_string(::getpid()) + ".txt";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  nbemu::Input& input = session.input();
  input.clear();
  if (!input.queueFile(path)) __builtin_trap();  // the file is there
  while (input.pending() > 0) {
    nbemu::Answer answer = input.ask("\nAnswer: ");
    if (auto point = nbemu::parsePointText(answer.text)) (void)nbemu::formatPointText(*point);
  }
  session.transcript().clear();
  return 0;
}
