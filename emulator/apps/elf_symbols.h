// The dynamic symbols of a shared object file, as the dynamic linker sees
// them: what it takes from others (undefined) and what it offers (defined).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nbemu {

struct DynamicSymbols {
  std::vector<std::string> undefined;  // mangled names
  std::vector<std::string> defined;    // global or weak, visible to others
};

// Nothing when path is no 64-bit ELF file with a dynamic symbol table
// (error says why).
std::optional<DynamicSymbols> readDynamicSymbols(const std::string& path, std::string& error);

}  // namespace nbemu
