// AcGePlane: an unbounded plane with a parametrisation: an origin and two
// axes; the normal is the unit vector of axis1 x axis2.
//
// A plane whose axes are parallel (three collinear points, a zero normal) is
// degenerate: its normal is the zero vector, every point counts as on it and
// it is parallel to no plane.
//
// Equality (isEqualTo, ==, !=) compares the geometric planes, not their
// parametrisations: two planes are equal when they are coplanar.
#pragma once

#include "host/ge/geexport.h"
#include "host/ge/gegbl.h"
#include "host/ge/gepnt3d.h"
#include "host/ge/gevec3d.h"

class AcGeLine3d;

class NB_GE_API AcGePlane {
 public:
  // The XY plane through the world origin, axes X and Y.
  AcGePlane() = default;
  // Through origin, normal to normal (normalised). The axes follow the
  // arbitrary-axis rule of object coordinates: axis1 = unit(Y x n) when both
  // |n.x| and |n.y| are below 1/64, else unit(Z x n); axis2 = n x axis1, so
  // axis1 x axis2 = n and the axes are orthonormal.
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
  // Three points in the order U, O, V: origin O, axis1 = U - O and
  // axis2 = V - O, stored as given; normal = unit((U - O) x (V - O)).
  AcGePlane(const AcGePoint3d& pntU, const AcGePoint3d& org, const AcGePoint3d& pntV);

  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane& set(const AcGePoint3d& pntU, const AcGePoint3d& org, const AcGePoint3d& pntV);

  // Origin and both axes exactly as stored.
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const;
  void get(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const;
  // The three points (origin + axis1, origin, origin + axis2).
  void get(AcGePoint3d& uPnt, AcGePoint3d& origin, AcGePoint3d& vPnt) const;

  const AcGeVector3d& normal() const { return normal_; }
  const AcGePoint3d& pointOnPlane() const { return origin_; }

  // Positive on the side the normal points to.
  double signedDistanceTo(const AcGePoint3d& point) const;
  double distanceTo(const AcGePoint3d& point) const;
  // The foot of the perpendicular from point.
  AcGePoint3d closestPointTo(const AcGePoint3d& point) const;
  bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;

  // Normals parallel in either sense (AcGeVector3d::isParallelTo).
  bool isParallelTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;
  // Parallel, and each plane's origin is on the other.
  bool isCoplanarTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGePlane& other) const { return isEqualTo(other); }
  bool operator!=(const AcGePlane& other) const { return !isEqualTo(other); }

  // A point of this plane nearest the other plane; pointOnOther gets the
  // matching point of the other. Parallel planes (or a degenerate one): this
  // plane's origin and its projection onto the other, so the two points are
  // joined along the common normal. Intersecting planes: both points are the
  // point of the intersection line nearest this plane's origin.
  AcGePoint3d closestPointToPlanarEnt(const AcGePlane& other, AcGePoint3d& pointOnOther,
                                      const AcGeTol& tol = AcGeContext::gTol) const;

  // The line the two planes share; false, line untouched, when they are
  // parallel (coplanar included) or either is degenerate. The line's point
  // is the one nearest this plane's origin.
  bool intersectWith(const AcGePlane& other, AcGeLine3d& line,
                     const AcGeTol& tol = AcGeContext::gTol) const;

 private:
  AcGePoint3d origin_{0.0, 0.0, 0.0};
  AcGeVector3d axis1_{1.0, 0.0, 0.0};
  AcGeVector3d axis2_{0.0, 1.0, 0.0};
  AcGeVector3d normal_{0.0, 0.0, 1.0};
};
