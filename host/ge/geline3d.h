// AcGeLine3d: an unbounded line, a point on it and a unit direction.
// A line made from a zero vector or two equal points is degenerate: its
// direction is the zero vector and it is parallel to nothing.
#pragma once

#include "host/ge/geexport.h"
#include "host/ge/gegbl.h"
#include "host/ge/gepnt3d.h"
#include "host/ge/gevec3d.h"

class AcGePlane;

class NB_GE_API AcGeLine3d {
 public:
  // The world X axis.
  AcGeLine3d() = default;
  // Through point along vector (normalised).
  AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector);
  // Through both points, directed from point1 to point2.
  AcGeLine3d(const AcGePoint3d& point1, const AcGePoint3d& point2);

  AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);
  AcGeLine3d& set(const AcGePoint3d& point1, const AcGePoint3d& point2);

  const AcGePoint3d& pointOnLine() const { return point_; }
  // Unit length (zero for a degenerate line).
  const AcGeVector3d& direction() const { return direction_; }

  bool isParallelTo(const AcGeLine3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeLine3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
  // Parallel, and the other line's point is on this line.
  bool isColinearTo(const AcGeLine3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;

  AcGePoint3d closestPointTo(const AcGePoint3d& point) const;
  double distanceTo(const AcGePoint3d& point) const;

  // The point where the two lines meet. False, result untouched, when they
  // are parallel (colinear included: they share no single point) or skew,
  // their closest approach being more than tol.equalPoint(). For lines that
  // meet within tolerance the result is the midpoint of the closest pair.
  bool intersectWith(const AcGeLine3d& other, AcGePoint3d& result,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // The point where the line crosses the plane. False, result untouched,
  // when the line is parallel to the plane (lying in it included) or either
  // is degenerate.
  bool intersectWith(const AcGePlane& plane, AcGePoint3d& result,
                     const AcGeTol& tol = AcGeContext::gTol) const;

 private:
  AcGePoint3d point_{0.0, 0.0, 0.0};
  AcGeVector3d direction_{1.0, 0.0, 0.0};
};
