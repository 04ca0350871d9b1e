// AcGeVector3d: a 3D vector of doubles, plain data (x, y, z).
#pragma once

#include "host/ge/geexport.h"
#include "host/ge/gegbl.h"

class AcGeMatrix3d;

class NB_GE_API AcGeVector3d {
 public:
  constexpr AcGeVector3d() = default;
  constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;
  // The zero vector, under the host's name for it.
  static const AcGeVector3d kIdentity;

  double length() const;
  constexpr double lengthSqrd() const { return x * x + y * y + z * z; }

  // The unit vector in this direction. A vector of length at most
  // tol.equalVector() has no direction: the zero vector is returned.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  // Makes this vector its normal(tol), zero when it is too short.
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);

  constexpr double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  constexpr AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return AcGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }

  // The angle between the two vectors, in [0, pi]; 0 when either is zero.
  double angleTo(const AcGeVector3d& v) const;
  // The angle from this vector to v turning right-handed about reference,
  // in [0, 2*pi); the vectors are projected onto the plane normal to it.
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;

  // Differ component-wise by a vector of length at most tol.equalVector().
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // Same or opposite direction: the unit vectors' cross product has length
  // at most tol.equalVector(). False when either vector is zero-length.
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // Same direction: the unit vectors differ by at most tol.equalVector().
  // False when either vector is zero-length.
  bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // The unit vectors' dot product is at most tol.equalVector() in size.
  // False when either vector is zero-length.
  bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;

  // A vector perpendicular to this one, of the same length; zero for zero.
  AcGeVector3d perpVector() const;

  // Right-handed rotation about axis; a zero axis leaves the vector as it is.
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  // Applies the matrix's linear part: vectors are not moved by translation.
  AcGeVector3d& transformBy(const AcGeMatrix3d& matrix);

  constexpr AcGeVector3d& negate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
  }
  constexpr AcGeVector3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }

  constexpr AcGeVector3d operator-() const { return AcGeVector3d(-x, -y, -z); }
  constexpr AcGeVector3d operator+(const AcGeVector3d& v) const {
    return AcGeVector3d(x + v.x, y + v.y, z + v.z);
  }
  constexpr AcGeVector3d operator-(const AcGeVector3d& v) const {
    return AcGeVector3d(x - v.x, y - v.y, z - v.z);
  }
  constexpr AcGeVector3d operator*(double s) const { return AcGeVector3d(x * s, y * s, z * s); }
  constexpr AcGeVector3d operator/(double s) const { return AcGeVector3d(x / s, y / s, z / s); }
  constexpr AcGeVector3d& operator+=(const AcGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  constexpr AcGeVector3d& operator-=(const AcGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  constexpr AcGeVector3d& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr AcGeVector3d& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  // Equal within AcGeContext::gTol.
  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }

  // 0, 1, 2 give x, y, z. Any other index is reported on stderr and gives z.
  double operator[](int index) const;
  double& operator[](int index);

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

constexpr AcGeVector3d operator*(double s, const AcGeVector3d& v) {
  return v * s;
}
