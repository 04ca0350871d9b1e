// What the module exports to the host: the start-up hook, the API version
// and the entry point that takes the host's application messages.
#include "frame/module_globals.h"
#include "frame/module_heap.h"
#include "frame/registration.h"
#include "host/acrx.h"

namespace {

// Lets the host unload the module on request. A registry without a dynamic
// linker (or with something else under its key) is tolerated.
void makeUnloadable(void* appId) {
  AcRxDictionary* registry = acrxSysRegistry();
  if (!registry) return;
  AcRxObject* linker = registry->at("DynamicLinker");
  if (linker && linker->isKindOf(AcRxDynamicLinker::desc()))
    static_cast<AcRxDynamicLinker*>(linker)->unlockApplication(appId);
}

}  // namespace

NB_MODULE_EXPORT int _SetacrxPtp() {
#if defined(NB_R13)
  // The older host frees what the module allocates: one heap for both.
  nb::heap::bindToHost(acrxHostHeap());
  nb::initModuleGlobals();
  return 1;
#else
  nb::initModuleGlobals();
  return 0;
#endif
}

NB_MODULE_EXPORT unsigned int acrxGetApiVersion() {
#if defined(NB_R13)
  return kNbApiVersionR13;
#else
  return kNbApiVersionR14;
#endif
}

NB_MODULE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      makeUnloadable(appId);
      break;
    case AcRx::kLoadDwgMsg:
      nb::registerFunctions();  // the host is answered kRetOK regardless
      break;
    case AcRx::kInvkSubrMsg:
      nb::dispatchCall();
      break;
    case AcRx::kUnloadAppMsg:  // nothing to release
    default:
      break;
  }
  return AcRx::kRetOK;
}
