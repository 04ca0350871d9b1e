// The LISP functions of picking and the drawing's entities: entsel,
// nentselp, entget, entlast, getpoint, osnap, and host-setting for the pick
// settings of the display.
#pragma once

namespace nbemu {

class Session;

void definePickingLispFunctions(Session& session);

}  // namespace nbemu
