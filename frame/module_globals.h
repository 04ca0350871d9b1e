// The module's global objects. They come to life when the host calls the
// start-up hook, not when the library is loaded, and die when it is unloaded.
#pragma once

#include "host/acdb.h"

namespace nb {

struct ModuleGlobals {
  AcDbObjectId nullId;
  // The whole entity as a subentity path.
  AcDbFullSubentPath nullSubent;
};

void initModuleGlobals();
// Valid after initModuleGlobals (made then if the host skipped the hook).
const ModuleGlobals& moduleGlobals();

inline const AcDbObjectId& nullObjectId() {
  return moduleGlobals().nullId;
}
inline const AcDbFullSubentPath& nullSubentPath() {
  return moduleGlobals().nullSubent;
}

}  // namespace nb
