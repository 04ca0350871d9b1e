// The scene for the page as JSON. Meshes travel as base64 of little-endian
// float32 / uint32 arrays, which the page turns into typed arrays directly.
#pragma once

#include <string>

#include "emulator/view/view_scene.h"

namespace nbemu {

std::string sceneToJson(const ViewScene& scene);
// [{"key":..., "whole":bool, "faces":[...], "edges":[...]}]
std::string highlightsToJson(const ViewScene& scene);
// {"origin":[...], "x":[...], "y":[...], "world":bool}
std::string ucsToJson(const ViewScene& scene);

}  // namespace nbemu
