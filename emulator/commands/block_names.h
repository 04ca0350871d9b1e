// Block names as the drawing accepts them.
#pragma once

#include <string>

namespace nbemu::commands {

// Not empty, at most 255 characters, not starting with "*" (the drawing's
// own blocks), none of < > / \ " : ; ? * | , = ` and no control characters.
bool isValidBlockName(const std::string& name);

// A valid name made from text (a product name of a STEP file): characters
// the drawing refuses become "_", an empty result becomes "PART".
std::string blockNameFrom(const std::string& text);

}  // namespace nbemu::commands
