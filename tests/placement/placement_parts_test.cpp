// The placement module's geometry and choice rules on their own: the plane
// points of two edges, the shift of an edge line, and the wall distance's
// choice among candidate faces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "placement/edge_geometry.h"
#include "placement/opposite_face.h"

namespace {

using nb::PlanePoints;
using nb::WallCandidate;

bool same(const AcGePoint3d& a, const AcGePoint3d& b) {
  return a.distanceTo(b) < 1e-12;
}

TEST(PlanePoints, PreferredOrderAndTheCaseWithoutAPlane) {
  const AcGePoint3d o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), xy(1, 1, 0);
  struct Case {
    const char* what;
    AcGePoint3d a0, a1, b0, b1;
    bool found;
    AcGePoint3d p1, p2, p3, p4;
  };
  const Case cases[] = {
      {"apart", o, x, y, xy, true, o, x, y, xy},
      {"edge 2 starts at edge 1's end", o, x, x, xy, true, o, x, xy, x},
      {"edge 2 starts at edge 1's start", o, x, o, y, true, o, x, y, o},
      {"edge 1 without length", o, o, y, xy, true, o, y, xy, o},
      {"both without length", o, o, y, y, false, {}, {}, {}, {}},
      {"both without length, one point", x, x, x, x, false, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanePoints p;
    ASSERT_EQ(nb::choosePlanePoints(c.a0, c.a1, c.b0, c.b1, p), c.found);
    if (!c.found) continue;
    EXPECT_TRUE(same(p.p1, c.p1) && same(p.p2, c.p2) && same(p.p3, c.p3) && same(p.p4, c.p4));
  }
}

TEST(EdgeShift, TowardsThePointOrAlongTheOtherEdge) {
  // Edge 1 along X from a0, edge 2 along Y at x = 0.
  const AcGePoint3d a0(0, 0, 0), b0(0, 0, 0), b1(0, 50, 0);
  nb::EdgeShift off = nb::edgeShift({10, 20, 0}, {10, 0, 0}, 20, a0, b0, b1);
  EXPECT_TRUE(off.direction.isEqualTo({0, 20, 0}));
  EXPECT_EQ(off.distance, 20);
  EXPECT_TRUE(nb::scaledShift(off, 5).isEqualTo({0, 5, 0}));
  EXPECT_TRUE(nb::scaledShift(off, -5).isEqualTo({0, -5, 0}));

  struct Case {
    const char* what;
    AcGePoint3d ownStart, otherStart, otherEnd;
    AcGeVector3d expected;
  };
  // On the line: along the other edge, away from this edge's start as seen
  // from the other edge's middle; either sense of the other edge.
  const Case cases[] = {
      {"other edge upwards", {0, 0, 0}, {0, 0, 0}, {0, 50, 0}, {0, 1, 0}},
      {"other edge downwards", {0, 0, 0}, {0, 50, 0}, {0, 0, 0}, {0, 1, 0}},
      {"own start above", {0, 60, 0}, {0, 0, 0}, {0, 50, 0}, {0, -1, 0}},
      {"own start at the middle: kept", {0, 25, 0}, {0, 50, 0}, {0, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nb::EdgeShift on =
        nb::edgeShift({30, 0, 0}, {30, 0, 0}, 0, c.ownStart, c.otherStart, c.otherEnd);
    EXPECT_TRUE(on.direction.isEqualTo(c.expected));
    EXPECT_DOUBLE_EQ(on.distance, 1);
  }
  // An other edge without length gives no shift at all.
  nb::EdgeShift none = nb::edgeShift({1, 0, 0}, {1, 0, 0}, 0, a0, b0, b0);
  EXPECT_TRUE(nb::scaledShift(none, 5).isEqualTo({0, 0, 0}));
}

TEST(WallChoice, Rules) {
  const double diagonal = 123;
  struct Case {
    const char* what;
    std::vector<WallCandidate> candidates;
    double distance;
    int face;
  };
  const Case cases[] = {
      {"none", {}, 1e308, -1},
      {"a matching face", {{3, 100, 2}}, 3, 2},
      {"the nearest matching one, not the nearest", {{1, 50, 2}, {3, 95, 4}, {2, 109, 5}}, 2, 5},
      {"equal distances: the first scanned", {{3, 100, 6}, {3, 100, 2}, {3, 100, 4}}, 3, 6},
      {"a tenth off is no match: the nearest positive", {{4, 110, 2}, {6, 90, 3}}, 4, -1},
      {"a match at 0: the diagonal, and its face", {{0, 100, 3}, {5, 100, 4}}, diagonal, 3},
      {"a match at -0", {{-0.0, 100, 7}}, diagonal, 7},
      {"no match, only 0: none positive", {{0, 10, 3}}, 1e308, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nb::WallDistance wall = nb::selectWallDistance(c.candidates, 100, diagonal);
    EXPECT_EQ(wall.distance, c.distance);
    EXPECT_EQ(wall.faceIndex, c.face);
  }
}

TEST(WallChoice, AreasAreAskedOnlyOfFacesNearEnoughToBeTheMatch) {
  int asked = 0;
  auto area = [&asked](double value) {
    return [&asked, value] {
      ++asked;
      return value;
    };
  };
  nb::WallChoice choice(area(100));
  choice.offer(5, 2, area(100));  // the reference's area, then its own
  choice.offer(7, 3, area(100));  // farther: not asked
  choice.offer(5, 4, area(100));  // as near: the first stays, not asked
  choice.offer(3, 5, area(10));   // nearer: asked, and no match
  EXPECT_EQ(asked, 3);
  nb::WallDistance wall = choice.result(123);
  EXPECT_EQ(wall.distance, 5);
  EXPECT_EQ(wall.faceIndex, 2);
}

}  // namespace
