// What each emulated host release exports to a module, and the check the
// host's loader makes: a module that needs a host symbol its host does not
// export is refused, as the real loader refuses it. The newer host's list is
// what this host's program and libraries export; the older host's is that
// list less what the older release lacks, so neither can drift from the code.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace nbemu {

// Names a symbol by its demangled name ("AcDbEntity::close()").
std::string demangled(const std::string& mangled);

// True when the symbol belongs to the host's interface (its functions,
// classes and constants), not to the C or C++ runtime.
bool isHostSymbol(const std::string& mangled);

// True when the older host release has no such symbol: block transforms,
// nested picks, the transaction manager, and the geometry library, which
// a module for that release carries itself.
bool missingInOlderHost(const std::string& mangled);

// The host symbols exported for a module built for API version api (mangled).
const std::set<std::string>& hostExports(unsigned int api);

// The demangled names of the host symbols the module file at path needs and
// its host (api) does not export, in the file's order; error is set when the
// file cannot be read.
std::vector<std::string> missingHostSymbols(const std::string& path, unsigned int api,
                                            std::string& error);

}  // namespace nbemu
