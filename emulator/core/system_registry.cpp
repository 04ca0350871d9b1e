#include "emulator/core/system_registry.h"

#include "emulator/core/session.h"

namespace nbemu {

namespace {
const char* const kDynamicLinkerKey = "DynamicLinker";
}

bool DynamicLinker::unlockApplication(void* appId) const {
  return session_.applications().setLocked(appId, false);
}

bool DynamicLinker::lockApplication(void* appId) const {
  return session_.applications().setLocked(appId, true);
}

bool DynamicLinker::isAppLocked(void* appId) const {
  return session_.applications().isLocked(appId);
}

SystemRegistry::SystemRegistry(Session& session) : linker_(session) {
  restoreDynamicLinker();
}

AcRxObject* SystemRegistry::at(const char* key) const {
  if (!key) return nullptr;
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second;
}

void SystemRegistry::removeDynamicLinker() {
  entries_.erase(kDynamicLinkerKey);
}

void SystemRegistry::putForeignObjectAsDynamicLinker() {
  // A plain runtime object: present under the key, but no dynamic linker.
  foreign_ = std::make_unique<AcRxObject>();
  entries_[kDynamicLinkerKey] = foreign_.get();
}

void SystemRegistry::restoreDynamicLinker() {
  entries_[kDynamicLinkerKey] = &linker_;
}

}  // namespace nbemu

AcRxDictionary* acrxSysRegistry() {
  if (nbemu::Session::current().faults().shouldFail("acrxSysRegistry")) return nullptr;
  return &nbemu::Session::current().registry();
}
