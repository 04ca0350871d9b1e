// The transcript's line of what is lit now ("[lit] <Entity name: 2a2> face
// 3 plane at 6.6667,0,1.6667", "[lit] nothing"). The kinds come from the
// kernel's adaptors and the points from the lit face or edge alone, so that
// the line costs about what the call that lit them costs, however big the
// part: nothing of the whole part is meshed.
#pragma once

#include <string>

namespace nbemu {

class Session;

std::string litLine(Session& session);

}  // namespace nbemu
