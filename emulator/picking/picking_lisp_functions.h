// The LISP functions of picking: entsel, nentsel, nentselp, entlast,
// osnap, host-setting for the pick settings of the display, and
// host-set-type-name for the type name entget reports.
#pragma once

namespace nbemu {

class Session;

void definePickingLispFunctions(Session& session);

}  // namespace nbemu
