// The geometry of two picked straight edges: the three points their plane
// is made from, and the direction in which a typed distance shifts each
// edge's line.
#pragma once

#include "host/ge/acge.h"

namespace nb {

// p1, p2, p3 make the plane (and the three-point UCS: origin p1, X towards
// p2, p3 in the XY plane); p4 is the point left over, which must lie in it.
struct PlanePoints {
  AcGePoint3d p1, p2, p3, p4;
};

// Edge 1 runs a0 -> a1, edge 2 b0 -> b1. Three points that differ (within
// the global tolerance) are taken in this order of preference: a0, a1, b0
// (p4 b1); a0, a1, b1 (p4 b0) when b0 meets an end of edge 1; a0, b0, b1
// (p4 a1) when edge 1 has no length. False when both edges have no length.
bool choosePlanePoints(const AcGePoint3d& a0, const AcGePoint3d& a1, const AcGePoint3d& b0,
                       const AcGePoint3d& b1, PlanePoints& points);

// The shift of one edge's line towards the placement point q, given the
// foot of q on that line and their distance. When q lies on the line
// (distance below 1e-6) there is no such direction: the unit vector along
// the other edge (otherStart - otherEnd) is taken instead, turned so that,
// from the middle of the other edge, it leads away from this edge's start
// point; distance becomes its length.
struct EdgeShift {
  AcGeVector3d direction;  // the shift for the distance below
  double distance = 0;
};
EdgeShift edgeShift(const AcGePoint3d& q, const AcGePoint3d& foot, double distance,
                    const AcGePoint3d& ownStart, const AcGePoint3d& otherStart,
                    const AcGePoint3d& otherEnd);

// direction scaled so that its length is value (negative: the other way):
// direction / distance * value. A shift of no length stays none.
AcGeVector3d scaledShift(const EdgeShift& shift, double value);

}  // namespace nb
