// (host-faces ename)        -> ((n "surface" area (x y z)) ...) or nil
// (host-snapshot "f.png")   -> "f.png", or nil with why on the command line
//
// And what the transcript says for those who cannot see the drawing: after
// every highlight change one line of what is lit ("[lit] <Entity name: 2a2>
// face 3 plane at 10,5,2"), and after a call that leaves another UCS current
// one line of it.
#pragma once

namespace nbemu {

class Session;

void defineViewLispFunctions(Session& session);

}  // namespace nbemu
