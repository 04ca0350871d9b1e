#include <type_traits>

#include "geometry/report.h"
#include "host/ge/gemat3d.h"
#include "host/ge/gepnt3d.h"

// Objects cross between separately linked copies of this library by value.
static_assert(std::is_standard_layout<AcGePoint3d>::value, "AcGePoint3d must stay plain data");
static_assert(std::is_trivially_copyable<AcGePoint3d>::value, "AcGePoint3d must stay plain data");

const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const {
  return (*this - p).length();
}

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis,
                                   const AcGePoint3d& wrtPoint) {
  AcGeVector3d offset = *this - wrtPoint;
  offset.rotateBy(angle, axis);
  *this = wrtPoint + offset;
  return *this;
}

AcGePoint3d& AcGePoint3d::scaleBy(double factor, const AcGePoint3d& wrtPoint) {
  *this = wrtPoint + (*this - wrtPoint) * factor;
  return *this;
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& matrix) {
  *this = matrix * *this;
  return *this;
}

double AcGePoint3d::operator[](int index) const {
  return nbge::coordinate(*this, index, "AcGePoint3d::operator[]");
}

double& AcGePoint3d::operator[](int index) {
  return nbge::coordinate(*this, index, "AcGePoint3d::operator[]");
}
