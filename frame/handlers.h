// The handlers of the module's LISP functions, one per entry of
// functions.def. A handler takes the call's argument chain (owned by the
// dispatcher, possibly null), sets the LISP value through the host's return
// calls, and answers RTNORM or RTERROR.
#pragma once

#include "host/adsdefs.h"

namespace nb {

typedef int (*Handler)(const resbuf* args);

#define NB_FUNCTION(code, name, file, description) int name(const resbuf* args);
#include "frame/functions.def"
#undef NB_FUNCTION

}  // namespace nb
