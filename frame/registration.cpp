#include "frame/registration.h"

#include "frame/function_table.h"
#include "host/ads.h"

namespace nb {

int registerFunctions() {
  for (int code = 0; code < kFunctionCount; ++code) {
    if (ads_defun(kFunctionTable[code].name, static_cast<short>(code)) != RTNORM)
      return RTERROR;  // those before stay registered
  }
  return RTNORM;
}

int dispatchCall() {
  int code = ads_getfuncode();
  if (code < 0 || code >= kFunctionCount) {
    ads_fail("Received nonexistent function code.");
    return RTERROR;
  }
  resbuf* args = ads_getargs();
  int status = kFunctionTable[code].handler(args);
  ads_relrb(args);
  return status;
}

}  // namespace nb
