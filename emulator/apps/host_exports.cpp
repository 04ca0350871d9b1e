#include "emulator/apps/host_exports.h"

#include <cxxabi.h>
#include <link.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "emulator/apps/elf_symbols.h"
#include "host/acrx.h"

namespace nbemu {

namespace {

// The libraries that make up this host's interface to modules, beside the
// program itself.
const char* const kHostLibraries[] = {"libnbhostapi.so", "libnbge.so"};

bool startsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The demangled name without "typeinfo for " and the like, so that a class's
// data is judged by its class.
std::string owner(const std::string& mangled) {
  std::string name = demangled(mangled);
  for (const char* prefix :
       {"typeinfo for ", "typeinfo name for ", "vtable for ", "guard variable for ", "VTT for "})
    if (startsWith(name, prefix)) return name.substr(std::strlen(prefix));
  return name;
}

// A free operator whose first operand is of class prefix ("operator*(AcGe...").
bool operatorOn(const std::string& name, const char* prefix) {
  if (!startsWith(name, "operator")) return false;
  const std::size_t open = name.find('(');
  return open != std::string::npos && name.compare(open + 1, std::strlen(prefix), prefix) == 0;
}

void addExportsOf(const std::string& library, std::set<std::string>& exports) {
  std::string ignored;
  if (auto symbols = readDynamicSymbols(library, ignored))
    for (const std::string& name : symbols->defined)
      if (isHostSymbol(name)) exports.insert(name);
}

int addIfHostLibrary(dl_phdr_info* info, size_t, void* data) {
  const std::string path = info->dlpi_name ? info->dlpi_name : "";
  // The program itself (nbhost, a test) carries the host and exports its
  // interface to the modules it loads.
  if (path.empty()) {
    addExportsOf("/proc/self/exe", *static_cast<std::set<std::string>*>(data));
    return 0;
  }
  const std::string file = std::filesystem::path(path).filename().string();
  for (const char* library : kHostLibraries)
    if (file == library) addExportsOf(path, *static_cast<std::set<std::string>*>(data));
  return 0;
}

}  // namespace

std::string demangled(const std::string& mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : mangled;
}

bool isHostSymbol(const std::string& mangled) {
  const std::string name = owner(mangled);
  if (name.size() > 2 && name[0] == 'A' && name[1] == 'c' &&
      std::isupper(static_cast<unsigned char>(name[2])))
    return true;
  for (const char* prefix :
       {"ads_", "acdb", "acrx", "acut", "acad", "acge", "acTransaction", "kNull"})
    if (startsWith(name, prefix)) return true;
  return operatorOn(name, "Ac");
}

bool missingInOlderHost(const std::string& mangled) {
  const std::string name = owner(mangled);
  for (const char* prefix : {"AcGe", "acge", "AcTransactionManager", "acTransactionManagerPtr",
                             "ads_nentselp", "AcDbBlockReference::blockTransform("})
    if (startsWith(name, prefix)) return true;
  return operatorOn(name, "AcGe");
}

const std::set<std::string>& hostExports(unsigned int api) {
  static const std::set<std::string> newer = [] {
    std::set<std::string> exports;
    dl_iterate_phdr(addIfHostLibrary, &exports);
    return exports;
  }();
  static const std::set<std::string> older = [] {
    std::set<std::string> exports;
    for (const std::string& name : newer)
      if (!missingInOlderHost(name)) exports.insert(name);
    return exports;
  }();
  return api == kNbApiVersionR13 ? older : newer;
}

std::vector<std::string> missingHostSymbols(const std::string& path, unsigned int api,
                                            std::string& error) {
  std::vector<std::string> missing;
  auto symbols = readDynamicSymbols(path, error);
  if (!symbols) return missing;
  const std::set<std::string>& exports = hostExports(api);
  for (const std::string& name : symbols->undefined)
    if (isHostSymbol(name) && !exports.count(name)) missing.push_back(demangled(name));
  return missing;
}

}  // namespace nbemu
