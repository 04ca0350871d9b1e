#include <cmath>
#include <type_traits>

#include "geometry/report.h"
#include "host/ge/gemat3d.h"
#include "host/ge/gevec3d.h"

// Objects cross between separately linked copies of this library by value.
static_assert(std::is_standard_layout<AcGeVector3d>::value, "AcGeVector3d must stay plain data");
static_assert(std::is_trivially_copyable<AcGeVector3d>::value, "AcGeVector3d must stay plain data");

const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);
const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);

double AcGeVector3d::length() const {
  return std::sqrt(lengthSqrd());
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  const double len = length();
  if (len <= tol.equalVector()) return AcGeVector3d();
  return *this / len;
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  *this = normal(tol);
  return *this;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  // atan2 keeps full precision near 0 and pi, where acos of the dot does not.
  return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const {
  const AcGeVector3d axis = reference.normal();
  const AcGeVector3d from = *this - axis * dotProduct(axis);
  const AcGeVector3d to = v - axis * v.dotProduct(axis);
  double angle = std::atan2(from.crossProduct(to).dotProduct(axis), from.dotProduct(to));
  constexpr double kTwoPi = 6.283185307179586476925286766559;
  if (angle < 0.0) angle += kTwoPi;
  // A tiny negative angle rounds up to exactly 2*pi; it is the same as 0.
  return angle >= kTwoPi ? 0.0 : angle;
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return normal(tol).isEqualTo(v.normal(tol), tol);
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const {
  return length() <= tol.equalVector();
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

AcGeVector3d AcGeVector3d::perpVector() const {
  // Crossing with the world axis least aligned with this vector keeps the
  // result well away from zero.
  const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  const AcGeVector3d& axis = (ax <= ay && ax <= az) ? kXAxis : (ay <= az ? kYAxis : kZAxis);
  const AcGeVector3d perp = crossProduct(axis);
  const double perpLength = perp.length();
  if (perpLength == 0.0) return AcGeVector3d();
  return perp * (length() / perpLength);
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  const AcGeVector3d k = axis.normal();
  if (k.lengthSqrd() == 0.0) return *this;
  // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
  return *this;
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& matrix) {
  *this = matrix * *this;
  return *this;
}

double AcGeVector3d::operator[](int index) const {
  return nbge::coordinate(*this, index, "AcGeVector3d::operator[]");
}

double& AcGeVector3d::operator[](int index) {
  return nbge::coordinate(*this, index, "AcGeVector3d::operator[]");
}
