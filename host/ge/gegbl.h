// AcGeContext: the geometry library's global state, its default tolerance.
#pragma once

#include "host/ge/geexport.h"
#include "host/ge/getol.h"

struct NB_GE_API AcGeContext {
  // The tolerance every operation uses when it is given none: 1e-10 for
  // points and vectors. Each linked copy of the library has its own.
  static AcGeTol gTol;
};
