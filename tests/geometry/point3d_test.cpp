/*
 * Checks AcGePoint3d: distance, equality within a tolerance, rotation about a line, and arithmetic
 * with AcGeVector3d. The table-driven tests run each row through the same assertions, and no state
 * is shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/ge/gepnt3d.h"
#include "tests/geometry/near.h"

namespace {

const double kPi = std::acos(-1.0);

TEST(AcGePoint3d, DistanceTo) {
  struct Case {
    AcGePoint3d a, b;
    double expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 5.0},
      {{1, 2, 3}, {1, 2, 3}, 0.0},
      {{-1, -1, -1}, {1, 1, 1}, std::sqrt(12.0)},
      {{1e6, 0, 0}, {1e6, 0, 2}, 2.0},
  };
  for (const auto& c : cases) {
    // Distance is checked in both directions, as it must not depend on which point is asked.
    EXPECT_DOUBLE_EQ(c.a.distanceTo(c.b), c.expected);
    EXPECT_DOUBLE_EQ(c.b.distanceTo(c.a), c.expected);
  }
}

TEST(AcGePoint3d, EqualityIsWithinPointTolerance) {
  const AcGePoint3d p(1, 2, 3);
  // The default tolerance of 1e-10 lies between these two offsets, 5e-11 and 5e-10.
  EXPECT_TRUE(p == AcGePoint3d(1, 2, 3 + 5e-11));
  EXPECT_TRUE(p != AcGePoint3d(1, 2, 3 + 5e-10));
  AcGeTol loose;
  loose.setEqualPoint(1e-3);
  EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1.0005, 2, 3), loose));
  EXPECT_FALSE(p.isEqualTo(AcGePoint3d(1.002, 2, 3), loose));
}

TEST(AcGePoint3d, RotateByTurnsAboutTheLineThroughTheCentre) {
  struct Case {
    AcGePoint3d p;
    double angle;
    AcGeVector3d axis;
    AcGePoint3d centre;
    AcGePoint3d expected;
  };
  // In the second row the offset from the centre, (1,0,0), turns to (0,1,0), and adding the centre
  // back gives (1,1,0).
  const Case cases[] = {
      {{1, 0, 0}, kPi / 2, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}},
      {{2, 0, 0}, kPi / 2, {0, 0, 1}, {1, 0, 0}, {1, 1, 0}},
      {{1, 0, 0}, kPi, {0, 0, 1}, {1, 1, 5}, {1, 2, 0}},  // centre's height is irrelevant
      {{0, 0, 1}, kPi / 2, {-1, 0, 0}, {0, 2, 0}, {0, 3, 2}},
      {{3, 3, 3}, 0.7, {0, 0, 0}, {1, 1, 1}, {3, 3, 3}},  // zero axis: stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.p.x << " " << c.p.y << " " << c.p.z);
    // The table is const and rotateBy changes the point it is called on, so each row works on a
    // copy.
    AcGePoint3d p = c.p;
    EXPECT_TRUE(near(p.rotateBy(c.angle, c.axis, c.centre), c.expected, 1e-15));
  }
  AcGePoint3d p(1, 0, 0);
  EXPECT_TRUE(near(p.rotateBy(kPi / 2, AcGeVector3d::kZAxis), AcGePoint3d(0, 1, 0), 1e-15));
}

TEST(AcGePoint3d, PointVectorArithmetic) {
  const AcGePoint3d p(1, 2, 3), q(4, 6, 3);
  const AcGeVector3d v = q - p;
  EXPECT_TRUE(near(v, AcGeVector3d(3, 4, 0)));
  EXPECT_TRUE(near(p + v, q));
  EXPECT_TRUE(near(q - v, p));
  AcGePoint3d r = p;
  r += v;
  EXPECT_TRUE(near(r, q));
  r -= v;
  EXPECT_TRUE(near(r, p));
  EXPECT_TRUE(near(AcGePoint3d().setToSum(p, v), q));
  EXPECT_TRUE(near(p.asVector(), AcGeVector3d(1, 2, 3)));
  // Scaling acts on the offset from the centre: (0,1,2) times 3 is (0,3,6), plus (1,1,1) gives
  // (1,4,7).
  EXPECT_TRUE(near(AcGePoint3d(p).scaleBy(3, AcGePoint3d(1, 1, 1)), AcGePoint3d(1, 4, 7)));
  EXPECT_EQ(p[0] + p[1] + p[2], 6.0);
  EXPECT_EQ(p[-1], 3.0);  // reported, gives z
}

}  // namespace
