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
  // The user's *error* has seen it already (it runs where the error
  // happened, with the failing function's locals still bound).
  bool handled = false;
};

// The message of Esc at a prompt and of an interrupt during evaluation.
inline constexpr const char* kCancelledMessage = "Function cancelled";
// What (exit) and (quit) raise.
inline constexpr const char* kExitMessage = "quit / exit abort";

}  // namespace nbemu::lisp
