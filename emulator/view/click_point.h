// A click on the page as the line a user would type for it: the point the
// click met, moved onto the kernel's surface of the face (or the curve of
// the edge) it met, in the current UCS.
#pragma once

#include <optional>
#include <string>

#include "emulator/view/view_state.h"

namespace nbemu {

class Session;

// Nothing when the clicked leaf or subentity is no longer drawn.
std::optional<std::string> clickedPointText(Session& session, const PageInput& click);

}  // namespace nbemu
