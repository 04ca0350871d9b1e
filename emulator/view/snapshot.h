// A picture of the drawing as the page's default view shows it (the whole
// drawing from the south-west, above, in parallel projection), shaded from
// the kernel's tessellation, with the real edges, the world axes and the
// highlights in their own colour. Drawn with cairo; .png or .svg by name.
#pragma once

#include <string>

namespace nbemu {

class Session;

// The highlight colour, as the page draws it too.
inline constexpr unsigned char kHighlightRgb[3] = {255, 153, 0};

// False with why in error when the file cannot be written.
bool writeSnapshot(Session& session, const std::string& path, std::string& error, int width = 800,
                   int height = 600);

}  // namespace nbemu
