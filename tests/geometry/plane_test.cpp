/*
 * Exercises AcGePlane from construction to the plane-to-plane queries. Planes are built either
 * from three points or from an origin and a normal, and then asked for their axes, distances,
 * equality, parallelism, closest points and common line. Each test makes its own planes and shares
 * no state, so the tests can run in any order. Computed coordinates are mostly compared through
 * near() with a small tolerance, because normalising and projecting round.
 */
#include <gtest/gtest.h>

#include "host/ge/geline3d.h"
#include "host/ge/geplane.h"
#include "tests/geometry/near.h"

namespace {

TEST(AcGePlane, ThreePointNormalFollowsUThenV) {
  const AcGePoint3d o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
  // The arguments are a point on u, the origin, then a point on v. Here u = (1,0,0) and v =
  // (0,1,0), so u x v points along +Z; swapping the outer points flips it.
  EXPECT_TRUE(near(AcGePlane(x, o, y).normal(), AcGeVector3d(0, 0, 1)));
  EXPECT_TRUE(near(AcGePlane(y, o, x).normal(), AcGeVector3d(0, 0, -1)));
  // Off-origin, long axes: the normal is still unit.
  const AcGePlane p(AcGePoint3d(1, 1, 5), AcGePoint3d(1, 1, 1), AcGePoint3d(1, 9, 1));
  // u = (0,0,4) and v = (0,8,0), so u x v = (-32,0,0), which becomes (-1,0,0) at unit length.
  EXPECT_TRUE(near(p.normal(), AcGeVector3d(-1, 0, 0)));
}

TEST(AcGePlane, GetCoordSystemReturnsWhatWasGiven) {
  const AcGePoint3d u(3, 1, 1), o(1, 1, 1), v(2, 4, 1);
  const AcGePlane p(u, o, v);
  AcGePoint3d origin;
  AcGeVector3d axis1, axis2;
  p.getCoordSystem(origin, axis1, axis2);
  EXPECT_EQ(origin, o);
  // The axes are the differences from the origin at full length: (3,1,1) - (1,1,1) = (2,0,0).
  // Normalising them would lose the defining points.
  EXPECT_EQ(axis1, AcGeVector3d(2, 0, 0));
  EXPECT_EQ(axis2, AcGeVector3d(1, 3, 0));  // not made perpendicular
  p.get(origin, axis1, axis2);
  EXPECT_EQ(axis2, AcGeVector3d(1, 3, 0));
  AcGePoint3d u2, o2, v2;
  // The three-point form can return the original points only because the axes keep their length
  // and angle.
  p.get(u2, o2, v2);
  EXPECT_TRUE(u2 == u && o2 == o && v2 == v);
  EXPECT_EQ(p.pointOnPlane(), o);
}

TEST(AcGePlane, OriginNormalPlaneHasOrthonormalRightHandedAxes) {
  // The normals differ in length and direction, and the last lies almost against Z, so the axes
  // must come out orthonormal whatever is passed in.
  for (const AcGeVector3d& n :
       {AcGeVector3d(0, 0, 1), AcGeVector3d(0, 0, -3), AcGeVector3d(1, 0, 0), AcGeVector3d(1, 2, 3),
        AcGeVector3d(0.01, 0.001, -1)}) {
    SCOPED_TRACE(testing::Message() << n.x << " " << n.y << " " << n.z);
    const AcGePlane p(AcGePoint3d(4, 5, 6), n);
    AcGePoint3d origin;
    AcGeVector3d a1, a2;
    p.getCoordSystem(origin, a1, a2);
    EXPECT_TRUE(near(p.normal(), n.normal()));
    EXPECT_TRUE(a1.isUnitLength() && a2.isUnitLength());
    EXPECT_NEAR(a1.dotProduct(a2), 0.0, 1e-15);
    // Together with unit length and perpendicularity this makes the frame right-handed. The turn
    // of a1 about the normal is left open, so callers can't rely on a particular one here.
    EXPECT_TRUE(near(a1.crossProduct(a2), p.normal(), 1e-15));
    EXPECT_EQ(origin, AcGePoint3d(4, 5, 6));
  }
  // The default plane is XY through the origin.
  AcGePoint3d origin;
  AcGeVector3d a1, a2;
  AcGePlane().getCoordSystem(origin, a1, a2);
  EXPECT_TRUE(origin == AcGePoint3d::kOrigin && a1 == AcGeVector3d::kXAxis &&
              a2 == AcGeVector3d::kYAxis);
}

TEST(AcGePlane, DistancesProjectionAndIsOn) {
  const AcGePlane p(AcGePoint3d(0, 0, 2), AcGeVector3d(0, 0, 1));
  // The sign is positive on the side the normal points to: 5 - 2 = 3 above the plane, -1 - 2 = -3
  // below it.
  EXPECT_EQ(p.signedDistanceTo(AcGePoint3d(7, 8, 5)), 3.0);
  EXPECT_EQ(p.signedDistanceTo(AcGePoint3d(7, 8, -1)), -3.0);
  EXPECT_EQ(p.distanceTo(AcGePoint3d(7, 8, -1)), 3.0);
  EXPECT_TRUE(near(p.closestPointTo(AcGePoint3d(7, 8, -1)), AcGePoint3d(7, 8, 2)));
  EXPECT_TRUE(p.isOn(AcGePoint3d(-100, 3, 2)));
  // The default point tolerance is 1e-10, so an offset of 5e-11 still counts as on the plane and
  // 1e-9 does not.
  EXPECT_TRUE(p.isOn(AcGePoint3d(1, 1, 2 + 5e-11)));
  EXPECT_FALSE(p.isOn(AcGePoint3d(1, 1, 2 + 1e-9)));
  AcGeTol loose;
  loose.setEqualPoint(0.01);
  EXPECT_TRUE(p.isOn(AcGePoint3d(1, 1, 2.005), loose));
}

TEST(AcGePlane, EqualityIsOfTheGeometricPlane) {
  const AcGePlane base(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
  struct Case {
    const char* what;
    AcGePlane other;
    bool equal;
  };
  // Equality ignores origin, axes and the sense of the normal. In the reversed case u = (0,1,0)
  // and v = (3,3,0) give a normal along -Z, yet the plane is still z = 0. Offsets and tilts of
  // 1e-6 are far beyond the tolerance.
  const Case cases[] = {
      {"same points", base, true},
      {"other parametrisation", AcGePlane(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 2)), true},
      {"reversed normal",
       AcGePlane(AcGePoint3d(0, 1, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(3, 3, 0)), true},
      {"within tolerance", AcGePlane(AcGePoint3d(0, 0, 5e-11), AcGeVector3d(0, 0, 1)), true},
      {"parallel, offset", AcGePlane(AcGePoint3d(0, 0, 1e-6), AcGeVector3d(0, 0, 1)), false},
      {"tilted through the origin", AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1e-6, 1)),
       false},
      {"perpendicular", AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(base == c.other, c.equal);
    EXPECT_EQ(base != c.other, !c.equal);
    EXPECT_EQ(c.other != base, !c.equal);
  }
}

TEST(AcGePlane, ParallelWithLooseToleranceEitherSense) {
  AcGeTol loose;
  loose.setEqualVector(0.005);
  const AcGePlane p;
  // The normal leans about 0.003 from -Z, inside the vector tolerance of 0.005. The next plane
  // leans about 0.1 and fails, and the last line repeats the first lean with the tight default.
  EXPECT_TRUE(p.isParallelTo(AcGePlane(AcGePoint3d(0, 0, 9), AcGeVector3d(0.003, 0, -1)), loose));
  EXPECT_FALSE(p.isParallelTo(AcGePlane(AcGePoint3d(0, 0, 9), AcGeVector3d(0.1, 0, 1)), loose));
  EXPECT_FALSE(p.isParallelTo(AcGePlane(AcGePoint3d(0, 0, 9), AcGeVector3d(0.003, 0, -1))));
}

TEST(AcGePlane, ClosestPointsOfParallelPlanesAreJoinedAlongTheNormal) {
  const AcGePlane near0(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 0, 1));
  const AcGePlane far3(AcGePoint3d(-5, 7, 3), AcGeVector3d(0, 0, -1));
  AcGePoint3d onOther;
  // The result lies on the plane asked and the output argument on the other one. The origins are
  // not opposite each other, so returning them would give (-6,5,3) instead of a step of 3 along Z.
  const AcGePoint3d onThis = near0.closestPointToPlanarEnt(far3, onOther);
  EXPECT_TRUE(near0.isOn(onThis));
  EXPECT_TRUE(far3.isOn(onOther));
  const AcGeVector3d between = onOther - onThis;
  EXPECT_NEAR(between.length(), 3.0, 1e-12);
  EXPECT_TRUE(between.isParallelTo(near0.normal()));

  // Same along a tilted normal.
  const AcGeVector3d n = AcGeVector3d(1, 2, 2).normal();
  const AcGePlane a(AcGePoint3d(1, 1, 1), n);
  // (2,-1,0) is perpendicular to (1,2,2), since 2 - 2 + 0 = 0, so it only slides the origin within
  // the plane and the gap stays 3.
  const AcGePlane b(AcGePoint3d(1, 1, 1) + 3.0 * n + AcGeVector3d(2, -1, 0), n);
  const AcGeVector3d ab = b.closestPointToPlanarEnt(a, onOther) - onOther;
  EXPECT_NEAR(ab.length(), 3.0, 1e-12);
  EXPECT_TRUE(ab.isCodirectionalTo(n));

  // Coincident planes: the points coincide, their difference has no direction.
  const AcGePoint3d same = a.closestPointToPlanarEnt(a, onOther);
  EXPECT_TRUE(near(same, onOther));
  EXPECT_EQ((onOther - same).normal().lengthSqrd(), 0.0);
}

TEST(AcGePlane, ClosestPointsOfIntersectingPlanesCoincideOnBoth) {
  struct Case {
    AcGePlane a, b;
    AcGePoint3d expected;
  };
  // In both rows the expected point is the one on the common line nearest to the first plane's
  // origin: (2,3,0) drops to (1,3,0) on x = 1, z = 0.
  const Case cases[] = {
      // Through (2, 3, 0) horizontally and x = 1: the line x = 1, z = 0.
      {AcGePlane(AcGePoint3d(2, 3, 0), AcGeVector3d(0, 0, 1)),
       AcGePlane(AcGePoint3d(1, -4, 9), AcGeVector3d(1, 0, 0)), AcGePoint3d(1, 3, 0)},
      // z = 0 and the 45-degree plane x + z = 2: the line x = 2, z = 0.
      {AcGePlane(), AcGePlane(AcGePoint3d(2, 0, 0), AcGeVector3d(1, 0, 1)), AcGePoint3d(2, 0, 0)},
  };
  for (const auto& c : cases) {
    AcGePoint3d onOther;
    const AcGePoint3d onThis = c.a.closestPointToPlanarEnt(c.b, onOther);
    EXPECT_TRUE(near(onThis, onOther));
    EXPECT_TRUE(near(onThis, c.expected, 1e-12));
    EXPECT_TRUE(c.a.isOn(onThis) && c.b.isOn(onThis));
  }
}

TEST(AcGePlane, IntersectWithGivesTheCommonLine) {
  const AcGePlane a(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 1));
  const AcGePlane b(AcGePoint3d(3, 0, 0), AcGeVector3d(1, 1, 0));
  AcGeLine3d line;
  ASSERT_TRUE(a.intersectWith(b, line));
  // The cross product of the normals, (0,0,1) x (1,1,0), is (-1,1,0). Either sense of the line is
  // accepted.
  EXPECT_TRUE(line.direction().isParallelTo(AcGeVector3d(1, -1, 0)));
  for (double t : {-10.0, 0.0, 7.5}) {
    const AcGePoint3d p = line.pointOnLine() + t * line.direction();
    EXPECT_TRUE(a.isOn(p) && b.isOn(p));
  }
  // A recognisable line goes in first, so that a failed call which overwrote its base point would
  // show. Parallel and coincident planes both count as having no single common line.
  const AcGeLine3d untouched(AcGePoint3d(9, 9, 9), AcGeVector3d(0, 1, 0));
  line = untouched;
  EXPECT_FALSE(a.intersectWith(AcGePlane(AcGePoint3d(0, 0, 5), AcGeVector3d(0, 0, -1)), line));
  EXPECT_FALSE(a.intersectWith(a, line));
  EXPECT_TRUE(line.pointOnLine() == untouched.pointOnLine());
}

TEST(AcGePlane, CollinearPointsMakeADegeneratePlane) {
  // u = (1,0,0) and v = (2,0,0) have a zero cross product, so the plane has no normal and is
  // parallel to nothing.
  const AcGePlane flat(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  EXPECT_EQ(flat.normal().lengthSqrd(), 0.0);
  EXPECT_FALSE(flat.isParallelTo(AcGePlane()));
  AcGeLine3d line;
  EXPECT_FALSE(flat.intersectWith(AcGePlane(), line));
  AcGePoint3d onOther;
  // Without a normal there is neither a common line nor a perpendicular step; the answers expected
  // here are the two planes' own origins.
  const AcGePoint3d onThis =
      flat.closestPointToPlanarEnt(AcGePlane(AcGePoint3d(0, 0, 4), AcGeVector3d(0, 0, 1)), onOther);
  EXPECT_TRUE(near(onThis, AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(near(onOther, AcGePoint3d(0, 0, 4)));
}

}  // namespace
