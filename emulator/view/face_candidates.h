// Points of one face to try, best first, as a point a user could type to hit
// it, found from that face alone. A face of few edges is meshed alone and
// gives the middles of its biggest triangles, which lie farthest from its
// edges. A face of many edges (a plate with a grid of holes) would take the
// mesher seconds: it gives points of ever finer grids over its parameters
// that its classifier puts inside.
#pragma once

#include <cstddef>
#include <vector>

#include <gp_Pnt.hxx>

namespace nbemu {

class Geometry;

// Faces with more edges than this are sampled, not meshed.
constexpr int kMostEdgesMeshed = 32;

// At most `most` points on face index (1-based, in range) of geometry, in
// the shape's coordinates; none when the kernel finds none. Kept by shape:
// asked again, a face costs nothing.
std::vector<gp_Pnt> faceCandidates(const Geometry& geometry, int index, std::size_t most);

}  // namespace nbemu
