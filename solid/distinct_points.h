// The points of a list each once, in the order first met: a point is kept
// when no point kept before it is equal to it by the host's point equality
// (the global default tolerance). The kept points are found through a grid
// of cells twice the tolerance wide, so a face with thousands of edge ends
// is not compared pair by pair; the answer is the pairwise one.
#pragma once

#include <vector>

#include "host/ge/gepnt3d.h"

namespace nb {

std::vector<AcGePoint3d> distinctPoints(const std::vector<AcGePoint3d>& points);

}  // namespace nb
