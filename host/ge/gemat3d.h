// AcGeMatrix3d: a 4x4 affine transform acting on column vectors, p' = M p.
// entry[row][col]; the upper-left 3x3 is the linear part, column 3 the
// translation. A default-made matrix is the identity.
#pragma once

#include "host/ge/geexport.h"
#include "host/ge/gegbl.h"
#include "host/ge/gepnt3d.h"
#include "host/ge/gevec3d.h"

class AcGePlane;

class NB_GE_API AcGeMatrix3d {
 public:
  constexpr AcGeMatrix3d() = default;

  static const AcGeMatrix3d kIdentity;

  AcGeMatrix3d& setToIdentity();

  // Every entry differs by at most tol.equalVector().
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const AcGeMatrix3d& m) const { return !isEqualTo(m); }

  // (*this * m) p = *this (m p): m applies first.
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m);
  // *this = left * *this: left applies after this transform.
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
  // *this = *this * right: right applies before this transform.
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
  AcGeMatrix3d& setToProduct(const AcGeMatrix3d& m1, const AcGeMatrix3d& m2);

  // The inverse. A singular matrix (see isSingular) has none: it is reported
  // on stderr and the matrix is returned unchanged.
  AcGeMatrix3d inverse() const;
  // The inverse into result and true; false, result untouched, when the
  // matrix is singular for the relative pivot tolerance tol.
  bool inverse(AcGeMatrix3d& result, double tol) const;
  // Inverts in place; a singular matrix is reported and left as it is.
  AcGeMatrix3d& invert();
  // Singular when Gaussian elimination meets a pivot no larger than
  // tol.equalVector() times the largest entry's magnitude.
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  double det() const;

  AcGeMatrix3d transpose() const;
  AcGeMatrix3d& transposeIt();

  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  // Right-handed rotation about the line through center along axis; a zero
  // axis gives the identity.
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                              const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // Reflection in the plane; a degenerate plane (zero normal) gives the identity.
  AcGeMatrix3d& setToMirroring(const AcGePlane& plane);
  // Reflection through a point.
  AcGeMatrix3d& setToMirroring(const AcGePoint3d& point);

  // Maps the world frame onto the given one: M (1,0,0) = xAxis, M (0,0,0) =
  // origin and so on. The axes are used as given, not normalised.
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                               const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
  // The frame setCoordSystem would have made this matrix from.
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                      AcGeVector3d& zAxis) const;
  // Maps the "from" frame onto the "to" frame: fromOrigin to toOrigin,
  // fromOrigin + fromXAxis to toOrigin + toXAxis, and so on. A degenerate
  // "from" frame (its axes not independent) gives the identity.
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                   const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                   const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                   const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);

  // Plane frames. For a normal alone the frame has the world origin, z along
  // the unit normal and x, y chosen by the arbitrary-axis rule of object
  // coordinates: x = unit(Y x n) when both |n.x| and |n.y| are below 1/64,
  // else x = unit(Z x n); y = n x x. For a plane the frame has the plane's
  // origin, x along its first axis (unit), z its unit normal, y = z x x.
  // planeToWorld maps plane coordinates to world ones; worldToPlane is its
  // inverse. A zero normal or a degenerate plane gives the identity.
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
  AcGeMatrix3d& setToWorldToPlane(const AcGePlane& plane);
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
  AcGeMatrix3d& setToPlaneToWorld(const AcGePlane& plane);

  static AcGeMatrix3d translation(const AcGeVector3d& v);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d mirroring(const AcGePlane& plane);
  static AcGeMatrix3d mirroring(const AcGePoint3d& point);
  static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                    const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                    const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                    const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
  static AcGeMatrix3d worldToPlane(const AcGePlane& plane);
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
  static AcGeMatrix3d planeToWorld(const AcGePlane& plane);

  AcGeVector3d translation() const { return getTranslation(); }
  AcGeVector3d getTranslation() const;
  // The linear part's columns are mutually perpendicular and of one
  // non-zero length (relative tolerance tol.equalVector()), and the bottom
  // row is (0, 0, 0, 1).
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  // The largest length of the linear part's columns.
  double scale() const;

  // Rows and columns 0 to 3. A bad index is reported on stderr and clamped.
  double operator()(int row, int col) const;
  double& operator()(int row, int col);

  double entry[4][4] = {
      {1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};
};

// The whole transform, translation included.
NB_GE_API AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);
// The linear part only: a vector is not moved by translation.
NB_GE_API AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v);
