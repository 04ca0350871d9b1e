#include <cmath>
#include <type_traits>

#include "host/ge/geline3d.h"
#include "host/ge/geplane.h"

// Objects cross between separately linked copies of this library by value.
static_assert(std::is_standard_layout<AcGeLine3d>::value, "AcGeLine3d must stay plain data");
static_assert(std::is_trivially_copyable<AcGeLine3d>::value, "AcGeLine3d must stay plain data");

AcGeLine3d::AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector) {
  set(point, vector);
}

AcGeLine3d::AcGeLine3d(const AcGePoint3d& point1, const AcGePoint3d& point2) {
  set(point1, point2);
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& vector) {
  point_ = point;
  direction_ = vector.normal();
  return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point1, const AcGePoint3d& point2) {
  return set(point1, point2 - point1);
}

bool AcGeLine3d::isParallelTo(const AcGeLine3d& other, const AcGeTol& tol) const {
  return direction_.isParallelTo(other.direction_, tol);
}

bool AcGeLine3d::isPerpendicularTo(const AcGeLine3d& other, const AcGeTol& tol) const {
  return direction_.isPerpendicularTo(other.direction_, tol);
}

bool AcGeLine3d::isColinearTo(const AcGeLine3d& other, const AcGeTol& tol) const {
  return isParallelTo(other, tol) && isOn(other.point_, tol);
}

bool AcGeLine3d::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
  return distanceTo(point) <= tol.equalPoint();
}

AcGePoint3d AcGeLine3d::closestPointTo(const AcGePoint3d& point) const {
  return point_ + direction_ * (point - point_).dotProduct(direction_);
}

double AcGeLine3d::distanceTo(const AcGePoint3d& point) const {
  return point.distanceTo(closestPointTo(point));
}

bool AcGeLine3d::intersectWith(const AcGeLine3d& other, AcGePoint3d& result,
                               const AcGeTol& tol) const {
  const AcGeVector3d& d1 = direction_;
  const AcGeVector3d& d2 = other.direction_;
  if (d1.isZeroLength(tol) || d2.isZeroLength(tol) || isParallelTo(other, tol)) return false;
  // Closest points point_ + s d1 and other.point_ + t d2 of two unit-direction
  // lines: the joining vector is normal to both directions.
  const AcGeVector3d w = point_ - other.point_;
  const double b = d1.dotProduct(d2);
  const double d = d1.dotProduct(w);
  const double e = d2.dotProduct(w);
  const double denominator = d1.crossProduct(d2).lengthSqrd();  // 1 - b^2
  const double s = (b * e - d) / denominator;
  const double t = (e - b * d) / denominator;
  const AcGePoint3d onThis = point_ + d1 * s;
  const AcGePoint3d onOther = other.point_ + d2 * t;
  if (onThis.distanceTo(onOther) > tol.equalPoint()) return false;
  result = onThis + (onOther - onThis) * 0.5;
  return true;
}

bool AcGeLine3d::intersectWith(const AcGePlane& plane, AcGePoint3d& result,
                               const AcGeTol& tol) const {
  const AcGeVector3d& n = plane.normal();
  if (direction_.isZeroLength(tol) || n.isZeroLength(tol)) return false;
  const double along = direction_.dotProduct(n);
  if (std::fabs(along) <= tol.equalVector()) return false;
  result = point_ - direction_ * (plane.signedDistanceTo(point_) / along);
  return true;
}
