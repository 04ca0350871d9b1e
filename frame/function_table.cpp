#include "frame/function_table.h"

namespace nb {

const FunctionEntry kFunctionTable[] = {
#define NB_FUNCTION(code, name, file, description) {#name, name},
#include "frame/functions.def"
#undef NB_FUNCTION
};

const int kFunctionCount = static_cast<int>(sizeof(kFunctionTable) / sizeof(kFunctionTable[0]));

// The position in the table is the function code: catch a list out of order.
namespace {
constexpr int kCodes[] = {
#define NB_FUNCTION(code, name, file, description) code,
#include "frame/functions.def"
#undef NB_FUNCTION
};
constexpr bool codesFollowPositions() {
  for (int i = 0; i < static_cast<int>(sizeof(kCodes) / sizeof(kCodes[0])); ++i)
    if (kCodes[i] != i) return false;
  return true;
}
static_assert(codesFollowPositions(), "functions.def must list codes 0, 1, 2, ... in order");
}  // namespace

}  // namespace nb
