// The module's prompt file reader on any file content.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "emulator/core/session.h"
#include "frame/prompt_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nbemu::Session session;
  static const std::string folder = "/tmp/nb_prompt_fuzz_" + std::to_string(::getpid()) + "/";
  static bool made = [] {
    std::string cmd = "mkdir -p " + folder;
    return std::system(cmd.c_str()) == 0;
  }();
  if (!made) return 0;
  session.lisp().setVariable("nbkat", nbemu::lisp::makeString(folder));
  std::ofstream(folder + "nb_prmpt.txt", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  for (int number : {-1, 0, 1, 2, 3, 272, 1000}) {
    const char* text = nb::readPrompt(number);
    // A line comes in pieces of at most 199 characters, one read each.
    if (std::strlen(text) > 199) __builtin_trap();
  }
  session.transcript().clear();
  return 0;
}
