// Points a user can type to hit a given face or edge: strictly inside it,
// away from its edges by more than the pick aperture, checked by picking
// there as a typed point would. Given in the current UCS, short (four
// decimals at most) so that a transcript shows them plainly.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/acdb.h"
#include "host/ge/acge.h"

namespace nbemu {

class Session;
struct SceneLeaf;

// The point text ("12.5,3,0") for face (or edge) index of leaf; nothing when
// no point tried of the face (faceCandidates) or of the curve hits it.
std::optional<std::string> facePointText(Session& session, const SceneLeaf& leaf, int face);
std::optional<std::string> edgePointText(Session& session, const SceneLeaf& leaf, int edge);

// A number as four decimals at most, trailing zeros dropped ("-0" is "0").
std::string shortNumber(double value);
std::string shortPointText(const AcGePoint3d& point);

// The leaf for a stack (leaf first, outermost reference last); false when
// it is not drawn.
bool findLeaf(Session& session, const std::vector<AcDbObjectId>& stack, SceneLeaf& found);

}  // namespace nbemu
