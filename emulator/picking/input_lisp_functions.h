// The LISP functions of user input: initget, getkword, getint, getreal,
// getstring, getdist, getangle, getorient, getpoint and getcorner. Esc at
// any of them raises "Function cancelled".
#pragma once

namespace nbemu {

class Session;

void defineInputLispFunctions(Session& session);

// The LISP error of Esc at a prompt.
[[noreturn]] void raiseCancelled();

}  // namespace nbemu
