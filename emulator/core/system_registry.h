// The host's system registry: named service objects, among them the dynamic
// linker that applications ask to make themselves unloadable.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/acrx.h"

namespace nbemu {

class Session;

class DynamicLinker : public AcRxDynamicLinker {
 public:
  explicit DynamicLinker(Session& session) : session_(session) {}
  bool unlockApplication(void* appId) const override;
  bool lockApplication(void* appId) const override;
  bool isAppLocked(void* appId) const override;

 private:
  Session& session_;
};

class SystemRegistry : public AcRxDictionary {
 public:
  explicit SystemRegistry(Session& session);

  AcRxObject* at(const char* key) const override;

  // Test setups: a registry without the dynamic linker, or with an object of
  // another class under its key.
  void removeDynamicLinker();
  void putForeignObjectAsDynamicLinker();
  void restoreDynamicLinker();

 private:
  std::map<std::string, AcRxObject*> entries_;
  DynamicLinker linker_;
  std::unique_ptr<AcRxObject> foreign_;
};

}  // namespace nbemu
