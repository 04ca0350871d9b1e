// The LISP functions of the host's commands.
#pragma once

namespace nbemu {

class Session;

// (command ARG ...): runs host commands as ads_command does. Strings ("" is
// Enter), numbers, points as lists of two or three numbers and entity names
// are answers; nil arguments are skipped. Gives nil.
void defineCommandLispFunctions(Session& session);

}  // namespace nbemu
