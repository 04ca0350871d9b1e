// How a module function ends without a result: with nil (a failure) or
// with T (the user cancelled), the call answering RTERROR either way.
#pragma once

#include "host/ads.h"

namespace nb {

inline int endWithNil() {
  ads_retnil();
  return RTERROR;
}

// message printed first.
inline int endWithNil(const char* message) {
  ads_printf("%s", message);
  return endWithNil();
}

inline int endWithT() {
  ads_rett();
  return RTERROR;
}

}  // namespace nb
