#include <gtest/gtest.h>

#include <cmath>

#include "host/ge/geline3d.h"
#include "host/ge/geplane.h"
#include "tests/geometry/near.h"

namespace {

TEST(AcGeLine3d, MadeFromTwoPointsOrAPointAndVector) {
  const AcGeLine3d byPoints(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 4));
  EXPECT_EQ(byPoints.pointOnLine(), AcGePoint3d(1, 1, 1));
  EXPECT_TRUE(near(byPoints.direction(), AcGeVector3d(0, 0, 1)));
  const AcGeLine3d byVector(AcGePoint3d(0, 2, 0), AcGeVector3d(-3, 0, 4));
  EXPECT_TRUE(near(byVector.direction(), AcGeVector3d(-0.6, 0, 0.8)));
  const AcGeLine3d xAxis;
  EXPECT_TRUE(xAxis.pointOnLine() == AcGePoint3d::kOrigin &&
              xAxis.direction() == AcGeVector3d::kXAxis);
  const AcGeLine3d degenerate(AcGePoint3d(1, 2, 3), AcGePoint3d(1, 2, 3));
  EXPECT_EQ(degenerate.direction().lengthSqrd(), 0.0);
  EXPECT_FALSE(degenerate.isParallelTo(degenerate));
}

TEST(AcGeLine3d, ClosestPointDistanceAndIsOn) {
  const AcGeLine3d line(AcGePoint3d(0, 0, 1), AcGeVector3d(1, 1, 0));
  EXPECT_TRUE(near(line.closestPointTo(AcGePoint3d(2, 0, 5)), AcGePoint3d(1, 1, 1)));
  EXPECT_NEAR(line.distanceTo(AcGePoint3d(2, 0, 1)), std::sqrt(2.0), 1e-15);
  EXPECT_TRUE(line.isOn(AcGePoint3d(-7, -7, 1)));
  EXPECT_FALSE(line.isOn(AcGePoint3d(-7, -7, 1 + 1e-9)));
}

TEST(AcGeLine3d, ParallelColinearPerpendicular) {
  const AcGeLine3d line(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0));
  EXPECT_TRUE(line.isParallelTo(AcGeLine3d(AcGePoint3d(0, 5, 0), AcGeVector3d(-2, 0, 0))));
  EXPECT_FALSE(line.isColinearTo(AcGeLine3d(AcGePoint3d(0, 5, 0), AcGeVector3d(-2, 0, 0))));
  EXPECT_TRUE(line.isColinearTo(AcGeLine3d(AcGePoint3d(8, 0, 0), AcGePoint3d(3, 0, 0))));
  EXPECT_TRUE(line.isPerpendicularTo(AcGeLine3d(AcGePoint3d(4, 4, 4), AcGeVector3d(0, 1, 1))));
  AcGeTol loose;
  loose.setEqualVector(0.005);
  const AcGeLine3d almost(AcGePoint3d(0, 1, 0), AcGeVector3d(1, 0.004, 0));
  EXPECT_TRUE(line.isParallelTo(almost, loose));
  EXPECT_FALSE(line.isParallelTo(almost));
}

TEST(AcGeLine3d, IntersectWithLine) {
  struct Case {
    const char* what;
    AcGeLine3d other;
    bool meets;
    AcGePoint3d expected;
  };
  const AcGeLine3d line(AcGePoint3d(-1, 2, 0), AcGePoint3d(3, 2, 0));  // y = 2, z = 0
  const Case cases[] = {
      {"crossing", AcGeLine3d(AcGePoint3d(5, 0, 0), AcGePoint3d(5, 1, 0)), true, {5, 2, 0}},
      {"crossing out of plane",
       AcGeLine3d(AcGePoint3d(0, 0, 2), AcGePoint3d(1, 1, 1)),
       true,
       {2, 2, 0}},
      {"sharing the given point",
       AcGeLine3d(AcGePoint3d(-1, 2, 0), AcGeVector3d(0, 0, 1)),
       true,
       {-1, 2, 0}},
      {"parallel", AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)), false, {}},
      {"colinear", AcGeLine3d(AcGePoint3d(7, 2, 0), AcGeVector3d(-1, 0, 0)), false, {}},
      {"skew", AcGeLine3d(AcGePoint3d(5, 0, 1e-6), AcGeVector3d(0, 1, 0)), false, {}},
      {"degenerate", AcGeLine3d(AcGePoint3d(0, 2, 0), AcGePoint3d(0, 2, 0)), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AcGePoint3d result(99, 99, 99);
    ASSERT_EQ(line.intersectWith(c.other, result), c.meets);
    EXPECT_TRUE(near(result, c.meets ? c.expected : AcGePoint3d(99, 99, 99), 1e-12));
    AcGePoint3d reverse;
    EXPECT_EQ(c.other.intersectWith(line, reverse), c.meets);
  }
  // A wider point tolerance lets the skew pair meet, at their midpoint.
  AcGeTol loose;
  loose.setEqualPoint(1e-3);
  AcGePoint3d result;
  EXPECT_TRUE(line.intersectWith(AcGeLine3d(AcGePoint3d(5, 0, 1e-4), AcGeVector3d(0, 1, 0)), result,
                                 loose));
  EXPECT_TRUE(near(result, AcGePoint3d(5, 2, 5e-5), 1e-12));
}

TEST(AcGeLine3d, IntersectWithPlane) {
  const AcGePlane plane(AcGePoint3d(0, 0, 2), AcGeVector3d(0, 0, 1));
  AcGePoint3d result(9, 9, 9);
  EXPECT_TRUE(AcGeLine3d(AcGePoint3d(1, 1, 0), AcGeVector3d(1, 0, 1)).intersectWith(plane, result));
  EXPECT_TRUE(near(result, AcGePoint3d(3, 1, 2), 1e-12));
  result.set(9, 9, 9);
  EXPECT_FALSE(
      AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 1, 0)).intersectWith(plane, result));
  EXPECT_FALSE(
      AcGeLine3d(AcGePoint3d(0, 0, 2), AcGeVector3d(1, 0, 0)).intersectWith(plane, result));
  EXPECT_EQ(result, AcGePoint3d(9, 9, 9));
}

}  // namespace
