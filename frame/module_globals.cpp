#include "frame/module_globals.h"

#include <optional>

namespace nb {

namespace {
// Constant-initialised empty, so nothing runs at load time.
std::optional<ModuleGlobals> g_globals;
}  // namespace

void initModuleGlobals() {
  ModuleGlobals g;
  g.nullId = AcDbObjectId::kNull;
#if defined(NB_R13)
  // The older host has its own whole-entity path.
  g.nullSubent = ::kNullSubent;
#else
  g.nullSubent = AcDbFullSubentPath(g.nullId, AcDbSubentId(AcDb::kNullSubentType, 0));
#endif
  g_globals = g;
}

const ModuleGlobals& moduleGlobals() {
  if (!g_globals) initModuleGlobals();
  return *g_globals;
}

}  // namespace nb
