// Registration of the LISP functions with the host, and dispatch of a call.
#pragma once

namespace nb {

// ads_defun for every entry in table order; stops at the first refusal.
// RTNORM when all were registered, else RTERROR.
int registerFunctions();

// Runs the handler of the invoked function code; its status.
int dispatchCall();

}  // namespace nb
