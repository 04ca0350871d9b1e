// The wall distance: which opposite face nb_arx_select_placement measures
// to, on solids made so that each rule of the choice decides, and how a
// call ends when the picked edges have no planar face to measure from.
#include <cmath>

#include "tests/placement/placement_fixture.h"

namespace placementtest {
namespace {

class WallDistance : public PlacementTest {
 protected:
  void TearDown() override { EXPECT_EQ(host.session().failures(), 0) << host.printed(); }

  // Two boxes made one solid (they need not touch).
  AcDbObjectId twoBoxes(const AcGePoint3d& a0, const AcGePoint3d& a1, const AcGePoint3d& b0,
                        const AcGePoint3d& b1) {
    AcDbObjectId first = nbtest::addBox(host, a0, a1).solid;
    name("first", first);
    nbtest::addBox(host, b0, b1);
    host.eval("(command \"_.UNION\" first (entlast) \"\")");
    return first;
  }
  // The top face of the box (0,0,0)-(10,10,10), by two of its edges.
  std::optional<Placement> placeOnCubeTop() {
    return placed({at({5, 0, 10}), at({0, 5, 10}), at({2, 3, 10}), typed(""), typed("")});
  }
};

TEST_P(WallDistance, StripOppositeALargeFace) {
  // A plate with a narrow raised strip along its front: the strip's top is
  // opposite only the plate's bottom, five times its area.
  AcDbObjectId solid = twoBoxes({0, 0, 0}, {100, 50, 3}, {0, 0, 0}, {100, 10, 6});
  std::optional<Placement> p =
      placed({at({50, 0, 6}), at({0, 5, 6}), at({20, 5, 6}), typed(""), typed("")});
  ASSERT_TRUE(p) << host.printed();
  EXPECT_EQ(p->solid, solid);
  EXPECT_NEAR(p->wall, 6, 1e-12);
  EXPECT_EQ(p->faceIndex, -1);
}

TEST_P(WallDistance, NoOppositeFace) {
  // A half cylinder lying on its flat face: nothing looks the other way.
  host.eval("(command \"_.UCS\" \"_3p\" '(0 0 0) '(0 1 0) '(0 0 1))");
  host.eval("(command \"_.CYLINDER\" '(0 0 0) 10 100)");
  AcDbObjectId solid = lastEntity();
  name("half", solid);
  host.eval("(command \"_.ucs\" \"_w\")");
  host.eval("(command \"_.BOX\" '(-1 -20 -20) '(101 20 0))");
  host.eval("(command \"_.SUBTRACT\" half \"\" (entlast) \"\")");
  std::optional<Placement> p =
      placed({at({50, -10, 0}), at({0, 0, 0}), at({20, 3, 0}), typed(""), typed("")});
  ASSERT_TRUE(p) << host.printed();
  EXPECT_TRUE(near(p->normal, {0, 0, -1}));
  EXPECT_EQ(p->wall, 1e308);
  EXPECT_EQ(p->faceIndex, -1);
}

TEST_P(WallDistance, MatchingFaceInThePickedPlane) {
  // A second box sits on the plane of the first one's top: its bottom face
  // matches at distance 0, and the extents diagonal stands in.
  AcDbObjectId solid = twoBoxes({0, 0, 0}, {10, 10, 10}, {20, 0, 10}, {30, 10, 20});
  const int inPlane = faceAt(host, solid, {25, 5, 10}, {0, 0, -1});
  ASSERT_NE(inPlane, 0);
  std::optional<Placement> p = placeOnCubeTop();
  ASSERT_TRUE(p) << host.printed();
  EXPECT_NEAR(p->wall, std::sqrt(30.0 * 30 + 10 * 10 + 20 * 20), 1e-9);
  EXPECT_NEAR(p->diagonal, p->wall, 0);
  EXPECT_EQ(p->faceIndex, inPlane);
}

TEST_P(WallDistance, EqualCandidatesGiveTheLowerIndex) {
  // The cube's bottom and the bottom of a box above it are both 10 away.
  AcDbObjectId solid = twoBoxes({0, 0, 0}, {10, 10, 10}, {20, 0, 20}, {30, 10, 30});
  const int below = faceAt(host, solid, {5, 5, 0}, {0, 0, -1});
  const int above = faceAt(host, solid, {25, 5, 20}, {0, 0, -1});
  ASSERT_TRUE(below != 0 && above != 0 && below != above);
  std::optional<Placement> p = placeOnCubeTop();
  ASSERT_TRUE(p) << host.printed();
  EXPECT_NEAR(p->wall, 10, 1e-12);
  EXPECT_EQ(p->faceIndex, std::min(below, above));
}

TEST_P(WallDistance, StraightEdgesWithoutAPlanarFaceOfTheirOwn) {
  // Three quarters of a cone: the two cut generators meet at the apex and
  // share only the cone's face; no planar face has their plane.
  host.eval("(command \"_.CONE\" '(0 0 0) 10 10)");
  name("cone", lastEntity());
  host.eval("(command \"_.BOX\" '(-20 0 -1) '(0 20 30))");
  host.eval("(command \"_.SUBTRACT\" cone \"\" (entlast) \"\")");
  EXPECT_EQ(nbemu::lisp::prin1(
                place({at({0, 5, 5}), at({-5, 0, 5}), typed("1,1,0"), typed(""), typed("")})),
            "nil");
  EXPECT_NE(host.printed().find("\nNo planar face at the selected edge(s)."), std::string::npos)
      << host.printed();
  EXPECT_TRUE(host.session().display().highlights().empty());
}

TEST_P(WallDistance, ArcWithoutAPlanarFace) {
  // A cylinder with a cone on top, cut in half: the circle between them is
  // an arc between two curved faces.
  host.eval("(command \"_.CYLINDER\" '(0 0 0) 10 10)");
  name("post", lastEntity());
  host.eval("(command \"_.CONE\" '(0 0 10) 10 10)");
  host.eval("(command \"_.UNION\" post (entlast) \"\")");
  host.eval("(command \"_.BOX\" '(0 -20 -1) '(20 20 30))");
  host.eval("(command \"_.SUBTRACT\" post \"\" (entlast) \"\")");
  const double r = 10 / std::sqrt(2.0);
  EXPECT_EQ(nbemu::lisp::prin1(place({at({-r, r, 10})})), "nil");
  EXPECT_EQ(occurrences("Select Edge"), 1) << host.printed();
  EXPECT_NE(host.printed().find("\nNo planar face at the selected edge(s)."), std::string::npos)
      << host.printed();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, WallDistance, nbtest::bothBuilds(), nbtest::BuildParamName());

}  // namespace
}  // namespace placementtest
