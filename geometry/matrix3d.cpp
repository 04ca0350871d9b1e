#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "geometry/arbitrary_axis.h"
#include "geometry/report.h"
#include "host/ge/gemat3d.h"
#include "host/ge/geplane.h"

// Objects cross between separately linked copies of this library by value.
static_assert(std::is_standard_layout<AcGeMatrix3d>::value, "AcGeMatrix3d must stay plain data");
static_assert(std::is_trivially_copyable<AcGeMatrix3d>::value, "AcGeMatrix3d must stay plain data");

const AcGeMatrix3d AcGeMatrix3d::kIdentity;

namespace {

double largestMagnitude(const AcGeMatrix3d& m) {
  double largest = 0.0;
  for (const auto& row : m.entry)
    for (double value : row) largest = std::max(largest, std::fabs(value));
  return largest;
}

// Gauss-Jordan elimination with partial pivoting. Gives false as soon as a
// pivot is no larger than relTol times the largest entry; otherwise fills
// inverse (when asked) and determinant.
bool eliminate(const AcGeMatrix3d& m, double relTol, AcGeMatrix3d* inverse, double* determinant) {
  double a[4][4];
  AcGeMatrix3d inv;
  std::copy(&m.entry[0][0], &m.entry[0][0] + 16, &a[0][0]);
  const double threshold = relTol * largestMagnitude(m);
  double det = 1.0;
  for (int col = 0; col < 4; ++col) {
    int pivotRow = col;
    for (int row = col + 1; row < 4; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivotRow][col])) pivotRow = row;
    const double pivot = a[pivotRow][col];
    if (std::fabs(pivot) <= threshold || pivot == 0.0) return false;
    if (pivotRow != col) {
      std::swap(a[pivotRow], a[col]);
      std::swap(inv.entry[pivotRow], inv.entry[col]);
      det = -det;
    }
    det *= pivot;
    for (int k = 0; k < 4; ++k) {
      a[col][k] /= pivot;
      inv.entry[col][k] /= pivot;
    }
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      const double factor = a[row][col];
      if (factor == 0.0) continue;
      for (int k = 0; k < 4; ++k) {
        a[row][k] -= factor * a[col][k];
        inv.entry[row][k] -= factor * inv.entry[col][k];
      }
    }
  }
  if (inverse) *inverse = inv;
  if (determinant) *determinant = det;
  return true;
}

// The rigid frame of a plane: its origin, unit first axis, unit normal.
// A degenerate plane has none: the identity stands in.
AcGeMatrix3d planeFrame(const AcGePlane& plane) {
  const AcGeVector3d& z = plane.normal();
  if (z.lengthSqrd() == 0.0) return AcGeMatrix3d();
  AcGePoint3d origin;
  AcGeVector3d axis1, axis2;
  plane.getCoordSystem(origin, axis1, axis2);
  const AcGeVector3d x = axis1.normal();
  return AcGeMatrix3d().setCoordSystem(origin, x, z.crossProduct(x), z);
}

// The arbitrary-axis frame of a normal at the world origin; the identity
// for a zero normal.
AcGeMatrix3d normalFrame(const AcGeVector3d& normal) {
  const AcGeVector3d z = normal.normal();
  if (z.lengthSqrd() == 0.0) return AcGeMatrix3d();
  const AcGeVector3d x = nbge::arbitraryXAxis(z);
  return AcGeMatrix3d().setCoordSystem(AcGePoint3d::kOrigin, x, z.crossProduct(x), z);
}

// The inverse of an orthonormal frame [R t] is [R^T, -R^T t]: exact, with
// no elimination.
AcGeMatrix3d rigidInverse(const AcGeMatrix3d& frame) {
  AcGeMatrix3d result;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) result.entry[row][col] = frame.entry[col][row];
  const AcGeVector3d moved = result * frame.getTranslation();
  for (int row = 0; row < 3; ++row) result.entry[row][3] = -moved[row];
  return result;
}

}  // namespace

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  *this = AcGeMatrix3d();
  return *this;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      if (std::fabs(entry[row][col] - m.entry[row][col]) > tol.equalVector()) return false;
  return true;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d product;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += entry[row][k] * m.entry[k][col];
      product.entry[row][col] = sum;
    }
  }
  return product;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m) {
  return postMultBy(m);
}

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) {
  *this = left * *this;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) {
  *this = *this * right;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& m1, const AcGeMatrix3d& m2) {
  *this = m1 * m2;
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d result;
  if (!inverse(result, AcGeContext::gTol.equalVector())) {
    nbge::report("AcGeMatrix3d::inverse", "singular matrix, returned unchanged");
    return *this;
  }
  return result;
}

bool AcGeMatrix3d::inverse(AcGeMatrix3d& result, double tol) const {
  return eliminate(*this, tol, &result, nullptr);
}

AcGeMatrix3d& AcGeMatrix3d::invert() {
  *this = inverse();
  return *this;
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
  return !eliminate(*this, tol.equalVector(), nullptr, nullptr);
}

double AcGeMatrix3d::det() const {
  double determinant = 0.0;
  return eliminate(*this, 0.0, nullptr, &determinant) ? determinant : 0.0;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d result = *this;
  return result.transposeIt();
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
  for (int row = 0; row < 4; ++row)
    for (int col = row + 1; col < 4; ++col) std::swap(entry[row][col], entry[col][row]);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis,
                                          const AcGePoint3d& center) {
  if (axis.normal().lengthSqrd() == 0.0) return setToIdentity();
  // The images of the world axes are the columns; the centre stays put.
  const AcGeVector3d x = AcGeVector3d(AcGeVector3d::kXAxis).rotateBy(angle, axis);
  const AcGeVector3d y = AcGeVector3d(AcGeVector3d::kYAxis).rotateBy(angle, axis);
  const AcGeVector3d z = AcGeVector3d(AcGeVector3d::kZAxis).rotateBy(angle, axis);
  setCoordSystem(AcGePoint3d::kOrigin, x, y, z);
  const AcGeVector3d c = center.asVector();
  return setToProduct(translation(c), *this).postMultBy(translation(-c));
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    entry[i][i] = scale;
    entry[i][3] = (1.0 - scale) * center[i];
  }
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane) {
  const AcGeVector3d& n = plane.normal();
  if (n.lengthSqrd() == 0.0) return setToIdentity();
  // p' = p - 2 ((p - o) . n) n
  const double offset = 2.0 * plane.pointOnPlane().asVector().dotProduct(n);
  setToIdentity();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) entry[row][col] -= 2.0 * n[row] * n[col];
    entry[row][3] = offset * n[row];
  }
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& point) {
  return setToScaling(-1.0, point);
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  setToIdentity();
  for (int row = 0; row < 3; ++row) {
    entry[row][0] = xAxis[row];
    entry[row][1] = yAxis[row];
    entry[row][2] = zAxis[row];
    entry[row][3] = origin[row];
  }
  return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
  origin.set(entry[0][3], entry[1][3], entry[2][3]);
  xAxis.set(entry[0][0], entry[1][0], entry[2][0]);
  yAxis.set(entry[0][1], entry[1][1], entry[2][1]);
  zAxis.set(entry[0][2], entry[1][2], entry[2][2]);
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(
    const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis, const AcGeVector3d& fromYAxis,
    const AcGeVector3d& fromZAxis, const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
    const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  AcGeMatrix3d from, to, fromInverse;
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
  to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
  if (!from.inverse(fromInverse, AcGeContext::gTol.equalVector())) return setToIdentity();
  return setToProduct(to, fromInverse);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
  return *this = rigidInverse(normalFrame(normal));
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane) {
  return *this = rigidInverse(planeFrame(plane));
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
  return *this = normalFrame(normal);
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane) {
  return *this = planeFrame(plane);
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) {
  return AcGeMatrix3d().setToTranslation(v);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis,
                                    const AcGePoint3d& center) {
  return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToScaling(scale, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane) {
  return AcGeMatrix3d().setToMirroring(plane);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& point) {
  return AcGeMatrix3d().setToMirroring(point);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin,
                                         const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis,
                                         const AcGeVector3d& fromZAxis, const AcGePoint3d& toOrigin,
                                         const AcGeVector3d& toXAxis, const AcGeVector3d& toYAxis,
                                         const AcGeVector3d& toZAxis) {
  return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin,
                                           toXAxis, toYAxis, toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) {
  return AcGeMatrix3d().setToWorldToPlane(normal);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) {
  return AcGeMatrix3d().setToWorldToPlane(plane);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) {
  return AcGeMatrix3d().setToPlaneToWorld(normal);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) {
  return AcGeMatrix3d().setToPlaneToWorld(plane);
}

AcGeVector3d AcGeMatrix3d::getTranslation() const {
  return AcGeVector3d(entry[0][3], entry[1][3], entry[2][3]);
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  if (entry[3][0] != 0.0 || entry[3][1] != 0.0 || entry[3][2] != 0.0 || entry[3][3] != 1.0)
    return false;
  const AcGeVector3d cols[3] = {AcGeVector3d(entry[0][0], entry[1][0], entry[2][0]),
                                AcGeVector3d(entry[0][1], entry[1][1], entry[2][1]),
                                AcGeVector3d(entry[0][2], entry[1][2], entry[2][2])};
  const double len = cols[0].length();
  if (len <= tol.equalVector()) return false;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(cols[i].length() - len) > tol.equalVector() * len) return false;
    const AcGeVector3d& next = cols[(i + 1) % 3];
    if (std::fabs(cols[i].dotProduct(next)) > tol.equalVector() * len * len) return false;
  }
  return true;
}

double AcGeMatrix3d::scale() const {
  double largest = 0.0;
  for (int col = 0; col < 3; ++col) {
    const AcGeVector3d column(entry[0][col], entry[1][col], entry[2][col]);
    largest = std::max(largest, column.length());
  }
  return largest;
}

namespace {
int clampIndex(int index, const char* where) {
  if (index >= 0 && index < 4) return index;
  nbge::reportBadIndex(where, index);
  return index < 0 ? 0 : 3;
}
}  // namespace

double AcGeMatrix3d::operator()(int row, int col) const {
  return entry[clampIndex(row, "AcGeMatrix3d::operator()")]
              [clampIndex(col, "AcGeMatrix3d::operator()")];
}

double& AcGeMatrix3d::operator()(int row, int col) {
  return entry[clampIndex(row, "AcGeMatrix3d::operator()")]
              [clampIndex(col, "AcGeMatrix3d::operator()")];
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  const auto& e = m.entry;
  const double x = e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3];
  const double y = e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3];
  const double z = e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3];
  // Affine: the bottom row is not read.
  return AcGePoint3d(x, y, z);
}

AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) {
  const auto& e = m.entry;
  return AcGeVector3d(e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z,
                      e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
                      e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z);
}
