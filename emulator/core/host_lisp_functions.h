// The LISP functions the host itself offers scripts, beyond the language.
#pragma once

namespace nbemu {

class Session;

void defineHostLispFunctions(Session& session);

// One group each, defined by its own file.
void defineAnswerFunctions(Session& session);
void defineFaultFunctions(Session& session);
void defineArxFunctions(Session& session);

}  // namespace nbemu
