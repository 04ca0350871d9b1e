#include "geometry/arbitrary_axis.h"

#include <cmath>

namespace nbge {

AcGeVector3d arbitraryXAxis(const AcGeVector3d& unitNormal) {
  constexpr double kNearZ = 1.0 / 64.0;
  const bool nearZ = std::fabs(unitNormal.x) < kNearZ && std::fabs(unitNormal.y) < kNearZ;
  const AcGeVector3d& reference = nearZ ? AcGeVector3d::kYAxis : AcGeVector3d::kZAxis;
  return reference.crossProduct(unitNormal).normal();
}

}  // namespace nbge
