// The failure of a LISP form: built-ins throw it, the interpreter reports it
// as "; error: <reason>" and goes on with the next top-level form.
#pragma once

#include <stdexcept>
#include <string>

namespace nbemu::lisp {

struct LispError : std::runtime_error {
  explicit LispError(const std::string& reason) : std::runtime_error(reason) {}

  // Where the innermost failing form starts; set by the evaluator (or the
  // reader) on the way out, line 0 while unknown.
  int line = 0;
  int source = -1;
};

}  // namespace nbemu::lisp
