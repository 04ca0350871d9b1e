#include <cmath>
#include <type_traits>

#include "geometry/arbitrary_axis.h"
#include "host/ge/geline3d.h"
#include "host/ge/geplane.h"

// Objects cross between separately linked copies of this library by value.
static_assert(std::is_standard_layout<AcGePlane>::value, "AcGePlane must stay plain data");
static_assert(std::is_trivially_copyable<AcGePlane>::value, "AcGePlane must stay plain data");

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  set(origin, normal);
}

AcGePlane::AcGePlane(const AcGePoint3d& pntU, const AcGePoint3d& org, const AcGePoint3d& pntV) {
  set(pntU, org, pntV);
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  origin_ = origin;
  normal_ = normal.normal();
  axis1_ = nbge::arbitraryXAxis(normal_);
  axis2_ = normal_.crossProduct(axis1_);
  return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& pntU, const AcGePoint3d& org,
                          const AcGePoint3d& pntV) {
  origin_ = org;
  axis1_ = pntU - org;
  axis2_ = pntV - org;
  normal_ = axis1_.crossProduct(axis2_).normal();
  return *this;
}

void AcGePlane::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1,
                               AcGeVector3d& axis2) const {
  origin = origin_;
  axis1 = axis1_;
  axis2 = axis2_;
}

void AcGePlane::get(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const {
  getCoordSystem(origin, uAxis, vAxis);
}

void AcGePlane::get(AcGePoint3d& uPnt, AcGePoint3d& origin, AcGePoint3d& vPnt) const {
  uPnt = origin_ + axis1_;
  origin = origin_;
  vPnt = origin_ + axis2_;
}

double AcGePlane::signedDistanceTo(const AcGePoint3d& point) const {
  return (point - origin_).dotProduct(normal_);
}

double AcGePlane::distanceTo(const AcGePoint3d& point) const {
  return std::fabs(signedDistanceTo(point));
}

AcGePoint3d AcGePlane::closestPointTo(const AcGePoint3d& point) const {
  return point - normal_ * signedDistanceTo(point);
}

bool AcGePlane::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
  return distanceTo(point) <= tol.equalPoint();
}

bool AcGePlane::isParallelTo(const AcGePlane& other, const AcGeTol& tol) const {
  return normal_.isParallelTo(other.normal_, tol);
}

bool AcGePlane::isCoplanarTo(const AcGePlane& other, const AcGeTol& tol) const {
  return isParallelTo(other, tol) && isOn(other.origin_, tol) && other.isOn(origin_, tol);
}

bool AcGePlane::isEqualTo(const AcGePlane& other, const AcGeTol& tol) const {
  return isCoplanarTo(other, tol);
}

AcGePoint3d AcGePlane::closestPointToPlanarEnt(const AcGePlane& other, AcGePoint3d& pointOnOther,
                                               const AcGeTol& tol) const {
  AcGeLine3d common;
  if (intersectWith(other, common, tol)) {
    pointOnOther = common.pointOnLine();
    return pointOnOther;
  }
  pointOnOther = other.closestPointTo(origin_);
  return origin_;
}

bool AcGePlane::intersectWith(const AcGePlane& other, AcGeLine3d& line, const AcGeTol& tol) const {
  if (normal_.isZeroLength(tol) || other.normal_.isZeroLength(tol)) return false;
  if (isParallelTo(other, tol)) return false;
  // The point sought is origin_ + a n1 + b n2 (the plane through origin_
  // normal to the line): it lies on this plane when a + b k = 0 and on the
  // other when a k + b = h, with k = n1 . n2 and h the signed height of
  // origin_ below the other plane.
  const AcGeVector3d& n1 = normal_;
  const AcGeVector3d& n2 = other.normal_;
  const AcGeVector3d direction = n1.crossProduct(n2);
  const double k = n1.dotProduct(n2);
  const double h = -other.signedDistanceTo(origin_);
  const double denominator = direction.lengthSqrd();  // 1 - k^2
  const double b = h / denominator;
  const double a = -b * k;
  line.set(origin_ + n1 * a + n2 * b, direction);
  return true;
}
