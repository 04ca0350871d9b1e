#include "placement/edge_geometry.h"

namespace nb {

namespace {
// Below this the placement point counts as lying on the edge's line.
constexpr double kOnLine = 1e-6;
}  // namespace

bool choosePlanePoints(const AcGePoint3d& a0, const AcGePoint3d& a1, const AcGePoint3d& b0,
                       const AcGePoint3d& b1, PlanePoints& points) {
  if (a0 != a1) {
    if (b0 != a0 && b0 != a1)
      points = {a0, a1, b0, b1};
    else
      points = {a0, a1, b1, b0};
    return true;
  }
  if (b0 != b1) {
    points = {a0, b0, b1, a1};
    return true;
  }
  return false;
}

EdgeShift edgeShift(const AcGePoint3d& q, const AcGePoint3d& foot, double distance,
                    const AcGePoint3d& ownStart, const AcGePoint3d& otherStart,
                    const AcGePoint3d& otherEnd) {
  EdgeShift shift{q - foot, distance};
  if (distance < kOnLine) {
    AcGeVector3d along = (otherStart - otherEnd).normal(AcGeContext::gTol);
    const AcGePoint3d middle = otherStart + 0.5 * (otherEnd - otherStart);
    // Equal lengths keep the direction.
    if ((middle - along - ownStart).length() > (middle + along - ownStart).length()) along = -along;
    shift.direction = along;
    shift.distance = along.length();
  }
  return shift;
}

AcGeVector3d scaledShift(const EdgeShift& shift, double value) {
  if (shift.distance == 0.0) return AcGeVector3d();
  return shift.direction / shift.distance * value;
}

}  // namespace nb
