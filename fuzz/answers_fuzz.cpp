// Answers as a user types them (answers files, the terminal) and points typed
// at prompts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "emulator/cmdline/input.h"
#include "emulator/picking/point_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  nbemu::Answer answer = nbemu::parseAnswer(line);
  if (auto point = nbemu::parsePointText(answer.text)) (void)nbemu::formatPointText(*point);
  return 0;
}
