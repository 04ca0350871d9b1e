// The host's runtime classes: class descriptors, the system registry and the
// dynamic linker, application messages and the module's exported entry points.
#pragma once

#include "host/hostexport.h"

// ---- Application messages -------------------------------------------------------
namespace AcRx {
enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

// ---- Class descriptors ------------------------------------------------------
// One descriptor per runtime class, linked to its parent, so that a class test
// can be made before a downcast.
class NB_HOST_API AcRxClass {
 public:
  AcRxClass(const char* name, AcRxClass* parent);
  AcRxClass(const AcRxClass&) = delete;
  AcRxClass& operator=(const AcRxClass&) = delete;

  const char* name() const { return name_; }
  AcRxClass* myParent() const { return parent_; }
  bool isDerivedFrom(const AcRxClass* other) const;

 private:
  const char* name_;
  AcRxClass* parent_;
};

// Declares desc(), cast() and isA() for a runtime class.
#define NB_RX_DECLARE_MEMBERS(CLASS)            \
  static AcRxClass* desc();                     \
  static CLASS* cast(const AcRxObject* object); \
  AcRxClass* isA() const override

class NB_HOST_API AcRxObject {
 public:
  virtual ~AcRxObject();
  static AcRxClass* desc();
  virtual AcRxClass* isA() const;
  bool isKindOf(const AcRxClass* other) const { return isA()->isDerivedFrom(other); }
};

// ---- System registry ----------------------------------------------------------
class NB_HOST_API AcRxDictionary : public AcRxObject {
 public:
  NB_RX_DECLARE_MEMBERS(AcRxDictionary);
  // The object stored under key, or null.
  virtual AcRxObject* at(const char* key) const = 0;
};

class NB_HOST_API AcRxDynamicLinker : public AcRxObject {
 public:
  NB_RX_DECLARE_MEMBERS(AcRxDynamicLinker);
  // Lets the host unload the application of appId on request.
  virtual bool unlockApplication(void* appId) const = 0;
  virtual bool lockApplication(void* appId) const = 0;
  virtual bool isAppLocked(void* appId) const = 0;
};

extern "C" NB_HOST_API AcRxDictionary* acrxSysRegistry();

// ---- What a module exports ------------------------------------------------------
// Plain C symbols the host looks up after loading a module.
#define NB_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
typedef AcRx::AppRetCode (*AcrxEntryPointFn)(AcRx::AppMsgCode msg, void* appId);
typedef unsigned int (*AcrxGetApiVersionFn)();
typedef int (*SetacrxPtpFn)();

// The API versions a module may be built for.
enum : unsigned int { kNbApiVersionR14 = 0x000E0000u, kNbApiVersionR13 = 0x000D0004u };
