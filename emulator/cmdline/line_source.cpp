#include "emulator/cmdline/line_source.h"

#include "emulator/cmdline/input.h"

namespace nbemu {

TypedLine StreamLineSource::readLine(const std::string& /*prompt*/) {
  std::string line;
  if (!std::getline(in_, line)) return TypedLine::end();
  Answer a = parseAnswer(line);
  return a.escape ? TypedLine::escape() : TypedLine::ofText(a.text);
}

}  // namespace nbemu
