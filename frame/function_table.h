// The function table: entry i is the LISP function with code i.
#pragma once

#include "frame/handlers.h"

namespace nb {

struct FunctionEntry {
  const char* name;
  Handler handler;
};

extern const FunctionEntry kFunctionTable[];
extern const int kFunctionCount;

}  // namespace nb
