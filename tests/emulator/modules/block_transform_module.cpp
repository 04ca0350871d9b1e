// A module that asks for a block transform, built once for each host release
// (NB_TEST_R13 for the older): the older host's loader must refuse it.
#include "host/acrx.h"
#include "host/dbblocks.h"

NB_MODULE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode, void*) {
  return AcRx::kRetOK;
}

NB_MODULE_EXPORT unsigned int acrxGetApiVersion() {
#if defined(NB_TEST_R13)
  return kNbApiVersionR13;
#else
  return kNbApiVersionR14;
#endif
}

NB_MODULE_EXPORT void placeThroughBlock(const AcDbBlockReference* reference,
                                        AcGeMatrix3d* transform) {
  *transform = reference->blockTransform();
}
