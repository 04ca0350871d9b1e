// The two equalities of LISP: eq (the same object, or the same atom) and
// equal (the same structure, numbers within a fuzz).
#pragma once

#include "emulator/lisp/value.h"

namespace nbemu::lisp {

// Nesting (through car) beyond which comparing and substituting give up
// with a LispError instead of exhausting the stack.
constexpr int kMaxCompareDepth = 1000;

bool lispEq(const Value& a, const Value& b);
// Numbers (integer or real) equal within fuzz; strings, symbols and entity
// names exactly; lists element by element.
bool lispEqual(const Value& a, const Value& b, double fuzz);

}  // namespace nbemu::lisp
