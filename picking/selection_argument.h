// The (entity-name point) list an entity selection gives, as a picking
// function receives it: RTLB, RTENAME, the point, RTLE. It is read by
// position: the point is the third node.
#pragma once

#include "host/adsdefs.h"

namespace nb {

// Copies the point of the selection argument into point; false when the
// third node holds no point (no argument, nil, or another kind of list).
// A two-dimensional point gets z 0.
bool selectionArgumentPoint(const resbuf* args, ads_point point);

}  // namespace nb
