// Text forms of LISP values, as the host's prin1 and princ write them.
#pragma once

#include <string>

#include "emulator/lisp/value.h"

namespace nbemu::lisp {

// Readable form: strings quoted and escaped, reals in their shortest exact
// form. The null symbol prints as "".
std::string prin1(const Value& v);
// As prin1, but strings (also inside lists) are written raw.
std::string princ(const Value& v);
// The shortest text that reads back to the same double, always with a
// decimal point: 3.0, 0.6, 1.0e+20. Not-a-number and infinities in the old
// host's form: "1.#INF", "-1.#INF", "-1.#IND" (NaN with the sign bit, as
// 0/0 gives) and "1.#QNAN" (other NaNs).
std::string formatReal(double v);

}  // namespace nbemu::lisp
