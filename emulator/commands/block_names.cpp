#include "emulator/commands/block_names.h"

#include <cstring>

namespace nbemu::commands {

namespace {

constexpr std::size_t kLongestName = 255;

bool refused(char c) {
  return static_cast<unsigned char>(c) < 0x20 || std::strchr("<>/\\\":;?*|,=`", c) != nullptr;
}

}  // namespace

bool isValidBlockName(const std::string& name) {
  if (name.empty() || name.size() > kLongestName || name[0] == '*') return false;
  for (char c : name)
    if (refused(c)) return false;
  return true;
}

std::string blockNameFrom(const std::string& text) {
  std::string name;
  for (char c : text) name += refused(c) ? '_' : c;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  std::size_t first = name.find_first_not_of(' ');
  name = first == std::string::npos ? "" : name.substr(first);
  if (name.size() > kLongestName - 8) name.resize(kLongestName - 8);  // room for a suffix
  return name.empty() ? "PART" : name;
}

}  // namespace nbemu::commands
