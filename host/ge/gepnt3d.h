// AcGePoint3d: a 3D point of doubles, plain data (x, y, z).
#pragma once

#include "host/ge/geexport.h"
#include "host/ge/gegbl.h"
#include "host/ge/gevec3d.h"

class AcGeMatrix3d;

class NB_GE_API AcGePoint3d {
 public:
  constexpr AcGePoint3d() = default;
  constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const AcGePoint3d kOrigin;

  double distanceTo(const AcGePoint3d& p) const;
  // The points lie at most tol.equalPoint() apart.
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;

  // Right-handed rotation about the line through wrtPoint along axis; a zero
  // axis leaves the point where it is.
  AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis,
                        const AcGePoint3d& wrtPoint = AcGePoint3d::kOrigin);
  // Scales the point's offset from wrtPoint.
  AcGePoint3d& scaleBy(double factor, const AcGePoint3d& wrtPoint = AcGePoint3d::kOrigin);
  // Applies the whole affine transform, translation included.
  AcGePoint3d& transformBy(const AcGeMatrix3d& matrix);

  constexpr AcGeVector3d asVector() const { return AcGeVector3d(x, y, z); }
  constexpr AcGePoint3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }
  constexpr AcGePoint3d& setToSum(const AcGePoint3d& p, const AcGeVector3d& v) {
    return set(p.x + v.x, p.y + v.y, p.z + v.z);
  }

  constexpr AcGePoint3d operator+(const AcGeVector3d& v) const {
    return AcGePoint3d(x + v.x, y + v.y, z + v.z);
  }
  constexpr AcGePoint3d operator-(const AcGeVector3d& v) const {
    return AcGePoint3d(x - v.x, y - v.y, z - v.z);
  }
  constexpr AcGeVector3d operator-(const AcGePoint3d& p) const {
    return AcGeVector3d(x - p.x, y - p.y, z - p.z);
  }
  constexpr AcGePoint3d& operator+=(const AcGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  constexpr AcGePoint3d& operator-=(const AcGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }

  // Equal within AcGeContext::gTol.
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }

  // 0, 1, 2 give x, y, z. Any other index is reported on stderr and gives z.
  double operator[](int index) const;
  double& operator[](int index);

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
