/*
 * Checks AcGeVector3d: angles, normalising, parallel and perpendicular tests, rotation and
 * arithmetic. The larger tests walk tables of cases, often with both operand orders, and the zero
 * vector appears in many of them because it has no direction and needs a defined result. Tests
 * share only the constant kPi and the case types.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/ge/gevec3d.h"
#include "tests/geometry/near.h"

namespace {

const double kPi = std::acos(-1.0);

struct AngleCase {
  AcGeVector3d a, b;
  double expected;
};

TEST(AcGeVector3d, AngleToIsInZeroToPiAndPreciseNearTheEnds) {
  // The plain angle is unsigned and ends at pi. A zero vector gives 0 rather than a NaN, and the
  // rows 1e-9 from either end require full precision where a cosine is flat.
  const AngleCase cases[] = {
      {{1, 0, 0}, {2, 0, 0}, 0.0},
      {{1, 0, 0}, {0, 3, 0}, kPi / 2},
      {{1, 0, 0}, {-1, 0, 0}, kPi},
      {{1, 1, 0}, {0, 0, -1}, kPi / 2},
      {{1, 0, 0}, {1, 1, 0}, kPi / 4},
      {{1, 0, 0}, {1, 1e-9, 0}, 1e-9},  // acos of the dot would give 0
      {{1, 0, 0}, {-1, 1e-9, 0}, kPi - 1e-9},
      {{0, 0, 0}, {1, 0, 0}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b.x << " " << c.b.y << " " << c.b.z);
    EXPECT_NEAR(c.a.angleTo(c.b), c.expected, 1e-15);
    EXPECT_NEAR(c.b.angleTo(c.a), c.expected, 1e-15);
  }
}

TEST(AcGeVector3d, AngleToAboutReferenceTurnsRightHanded) {
  const AcGeVector3d x(1, 0, 0), y(0, 1, 0);
  // With a reference axis the angle covers the full turn. From x to y is a quarter turn about +Z,
  // but three quarters when seen about -Z.
  EXPECT_NEAR(x.angleTo(y, AcGeVector3d::kZAxis), kPi / 2, 1e-15);
  EXPECT_NEAR(x.angleTo(y, -AcGeVector3d::kZAxis), 3 * kPi / 2, 1e-15);
  EXPECT_EQ(x.angleTo(x, AcGeVector3d::kZAxis), 0.0);
}

TEST(AcGeVector3d, NormalIsUnitOrZeroForTooShortVectors) {
  EXPECT_TRUE(near(AcGeVector3d(3, 0, 4).normal(), AcGeVector3d(0.6, 0, 0.8)));
  EXPECT_TRUE(near(AcGeVector3d(0, -1e-6, 0).normal(), AcGeVector3d(0, -1, 0)));
  EXPECT_EQ(AcGeVector3d(0, 0, 0).normal().lengthSqrd(), 0.0);
  // A length of 1e-11 is below the default tolerance of 1e-10, so the result is the zero vector,
  // while the 1e-6 vector above is still scaled to unit length.
  EXPECT_EQ(AcGeVector3d(1e-11, 0, 0).normal().lengthSqrd(), 0.0);
  AcGeVector3d v(0, 0, -7);
  v.normalize();
  EXPECT_TRUE(near(v, AcGeVector3d(0, 0, -1)));
  EXPECT_TRUE(v.isUnitLength());
  EXPECT_EQ(AcGeVector3d(3, 4, 12).length(), 13.0);
}

// Codirectional is the stricter property: it needs the same sense as well, so a reversed vector is
// parallel only.
struct ParallelCase {
  AcGeVector3d other;
  bool parallel;
  bool codirectional;
};

TEST(AcGeVector3d, ParallelWithLooseToleranceAcceptsEitherSense) {
  AcGeTol loose;
  loose.setEqualVector(0.005);
  const AcGeVector3d v(1, 0, 0);
  // The deviation is relative to length: (-2,0,0.006) is 0.006 / 2 = 0.003 off, within 0.005. The
  // zero vector is parallel to nothing.
  const ParallelCase cases[] = {
      {{5, 0, 0}, true, true},       {{1, 0.004, 0}, true, true},  // about 0.004 rad off
      {{-2, 0, 0.006}, true, false},                               // reversed, 0.003 rad off
      {{1, 0.1, 0}, false, false},                                 // 0.1 rad off
      {{0, 1, 0}, false, false},     {{0, 0, 0}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.other.x << " " << c.other.y << " " << c.other.z);
    EXPECT_EQ(v.isParallelTo(c.other, loose), c.parallel);
    EXPECT_EQ(c.other.isParallelTo(v, loose), c.parallel);
    EXPECT_EQ(v.isCodirectionalTo(c.other, loose), c.codirectional);
  }
}

TEST(AcGeVector3d, DefaultToleranceIsTight) {
  const AcGeVector3d v(1, 0, 0);
  EXPECT_TRUE(v.isParallelTo(AcGeVector3d(-3, 0, 0)));
  EXPECT_FALSE(v.isParallelTo(AcGeVector3d(1, 1e-9, 0)));
  EXPECT_TRUE(v.isEqualTo(AcGeVector3d(1 + 1e-11, 0, 0)));
  EXPECT_TRUE(v != AcGeVector3d(1 + 1e-9, 0, 0));
  EXPECT_TRUE(v.isPerpendicularTo(AcGeVector3d(0, 2, 2)));
  // Relative to the lengths the dot product is 1e-9 / 2.83, about 3.5e-10, which is still above
  // 1e-10.
  EXPECT_FALSE(v.isPerpendicularTo(AcGeVector3d(1e-9, 2, 2)));
  // The dot product is 0 here, yet a zero vector is not perpendicular to anything.
  EXPECT_FALSE(v.isPerpendicularTo(AcGeVector3d(0, 0, 0)));
}

struct RotateCase {
  AcGeVector3d v;
  double angle;
  AcGeVector3d axis;
  AcGeVector3d expected;
};

TEST(AcGeVector3d, RotateByIsRightHanded) {
  // A positive angle turns counter-clockwise when the axis points at the viewer, so a quarter turn
  // about Z takes x to y. A third of a turn about (1,1,1) takes x to y as well.
  const RotateCase cases[] = {
      {{1, 0, 0}, kPi / 2, {0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, kPi / 2, {0, 0, 5}, {0, 1, 0}},  // axis length does not matter
      {{1, 0, 0}, -kPi / 2, {0, 0, 1}, {0, -1, 0}},
      {{0, 1, 0}, kPi / 2, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, kPi / 2, {0, 1, 0}, {1, 0, 0}},
      {{1, 0, 0}, 2 * kPi / 3, {1, 1, 1}, {0, 1, 0}},  // cycles the axes
      {{2, 0, 0}, kPi, {1, 0, 0}, {2, 0, 0}},          // along the axis: fixed
      {{1, 2, 3}, 1.0, {0, 0, 0}, {1, 2, 3}},          // zero axis: unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.angle << " about " << c.axis.x << " " << c.axis.y << " " << c.axis.z);
    AcGeVector3d v = c.v;
    EXPECT_TRUE(near(v.rotateBy(c.angle, c.axis), c.expected, 1e-15));
  }
}

TEST(AcGeVector3d, PerpVectorIsPerpendicularAndAsLong) {
  // Only the right angle and the length are fixed; which of the many perpendicular directions
  // comes back is left open.
  for (const AcGeVector3d& v : {AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 3), AcGeVector3d(1, 2, 3),
                                AcGeVector3d(-1e-3, 5, 1e-3)}) {
    const AcGeVector3d p = v.perpVector();
    EXPECT_NEAR(p.dotProduct(v), 0.0, 1e-12);
    EXPECT_NEAR(p.length(), v.length(), 1e-12);
  }
  EXPECT_EQ(AcGeVector3d().perpVector().lengthSqrd(), 0.0);
}

TEST(AcGeVector3d, ArithmeticAndIndexing) {
  const AcGeVector3d a(1, 2, 3), b(4, 5, 6);
  EXPECT_TRUE(near(a + b, AcGeVector3d(5, 7, 9)));
  EXPECT_TRUE(near(b - a, AcGeVector3d(3, 3, 3)));
  EXPECT_TRUE(near(2.0 * a, a * 2.0));
  EXPECT_TRUE(near(a / 2.0, AcGeVector3d(0.5, 1, 1.5)));
  EXPECT_TRUE(near(-a, AcGeVector3d(a).negate()));
  EXPECT_EQ(a.dotProduct(b), 32.0);
  EXPECT_TRUE(near(AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis), AcGeVector3d::kZAxis));
  EXPECT_TRUE(near(a.crossProduct(b), AcGeVector3d(-3, 6, -3)));
  AcGeVector3d c = a;
  // Adding b and removing a leaves b, and the factor 3 cancels, so c ends equal to b after passing
  // through each compound operator.
  c += b;
  c -= a;
  c *= 3;
  c /= 3;
  EXPECT_TRUE(near(c, b));
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(a[1], 2.0);
  EXPECT_EQ(a[2], 3.0);
  // The index operator on a non-const vector gives a reference, so this writes y.
  c[1] = 9;
  EXPECT_EQ(c.y, 9.0);
  EXPECT_EQ(a[7], 3.0);  // reported, gives z
  EXPECT_TRUE(AcGeVector3d::kIdentity.isZeroLength());
}

}  // namespace
