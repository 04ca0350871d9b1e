// A plate inside one block reference (moved, scaled 2 and turned): the newer
// host's build gives every point and vector in world coordinates and the
// container names; the older host's build, with no nested pick, meets only
// the block reference and asks again.
#include <cmath>

#include "tests/placement/placement_fixture.h"

namespace placementtest {
namespace {

class NestedPlate : public PlacementTest {
 protected:
  void SetUp() override {
    placed_ = nbtest::boxInOneBlock(host, {0, 0, 0}, {100, 50, 3});
    front = edgeThrough(host, placed_.solid, {50, 0, 3});
    left = edgeThrough(host, placed_.solid, {0, 25, 3});
    ASSERT_NE(front.index, 0);
    ASSERT_NE(left.index, 0);
  }
  void TearDown() override { EXPECT_EQ(host.session().failures(), 0) << host.printed(); }
  AcGePoint3d world(const AcGePoint3d& p) const { return placed_.transform * p; }
  AcGeVector3d world(const AcGeVector3d& v) const { return placed_.transform * v; }

  nbtest::PlacedSolid placed_;
  Edge front, left;
};

TEST_P(NestedPlate, InWorldCoordinates) {
  std::vector<Answer> answers = {at(world(front.middle())), at(world(left.middle())),
                                 at(world(AcGePoint3d(10, 20, 3))), typed(""), typed("")};
  if (r13()) {
    EXPECT_EQ(nbemu::lisp::prin1(place(answers)), "nil");
    EXPECT_GE(occurrences("\nNot a Line or Arc. Try again."), 2) << host.printed();
    return;
  }
  std::optional<Placement> p = placed(answers);
  ASSERT_TRUE(p) << host.printed();
  EXPECT_TRUE(near(p->origin, world(AcGePoint3d(10, 20, 3))));
  EXPECT_TRUE(near(p->normal, {0, 0, 1}));
  const AcGeVector3d x = world(front.start - front.end).normal();
  EXPECT_TRUE(near(p->xAxis, x));
  EXPECT_TRUE(near(p->yAxis, x.crossProduct(AcGeVector3d(0, 0, 1))));
  const AcGePoint3d ends[4] = {front.start, front.end, left.start, left.end};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(p->edgePoints[i], world(ends[i]))) << i;
  // Distances as the user measures them: in the world, the block scaled 2.
  EXPECT_NEAR(p->offset1, 40, 1e-9);
  EXPECT_NEAR(p->offset2, 20, 1e-9);
  // The solid's own size and wall.
  EXPECT_NEAR(p->diagonal, std::sqrt(100.0 * 100 + 50 * 50 + 3 * 3), 1e-9);
  EXPECT_NEAR(p->wall, 3, 1e-12);
  EXPECT_EQ(p->faceIndex, faceAt(host, placed_.solid, {50, 25, 0}, {0, 0, -1}));
  EXPECT_EQ(p->solid, placed_.solid);
  EXPECT_EQ(p->containers, (std::vector<AcDbObjectId>{placed_.solid, placed_.containers[0]}));
  // The UCS through the edges as they stand in the world.
  EXPECT_TRUE(near(ucs().toWorld(AcGePoint3d(0, 0, 0)), world(front.start)));
  // The highlights went to this instance, through the block reference.
  EXPECT_EQ(litEdgesAt("Distance from Edge 1"), std::vector<int>{front.index});
  for (const AnswerMoment& m : moments)
    for (const nbemu::Highlight& h : m.highlights) EXPECT_EQ(h.entity, placed_.containers[0]);
  EXPECT_TRUE(host.session().display().highlights().empty());
}

TEST_P(NestedPlate, ArcFrameInWorldCoordinates) {
  if (r13()) GTEST_SKIP() << "no nested pick in the older host's build";
  // A second plate with a notch, in its own block inserted the same way.
  host.eval("(command \"_.BOX\" '(0 0 0) '(100 50 3))");
  name("notched", lastEntity());
  AcDbObjectId solid = lastEntity();
  host.eval("(command \"_.CYLINDER\" '(100 25 -1) 10 5)");
  host.eval("(command \"_.SUBTRACT\" notched \"\" (entlast) \"\")");
  host.eval("(command \"_.-BLOCK\" \"NOTCHED\" '(0 0 0) notched \"\")");
  host.eval("(command \"_.-INSERT\" \"NOTCHED\" '(100 250 0) 2 2 90)");
  const AcGeMatrix3d t = AcGeMatrix3d::translation(AcGeVector3d(100, 250, 0)) *
                         AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis) *
                         AcGeMatrix3d::scaling(2.0);
  OwnedEntity edge =
      subentity(host, solid, AcDb::kEdgeSubentType, edgeThrough(host, solid, {90, 25, 3}).index);
  const AcDbArc* arc = AcDbArc::cast(edge.get());
  ASSERT_NE(arc, nullptr);
  AcGePoint3d end;
  arc->getEndPoint(end);
  std::optional<Placement> p = placed({at(t * AcGePoint3d(90, 25, 3))});
  ASSERT_TRUE(p) << host.printed();
  EXPECT_EQ(p->edgeMode, 1);
  EXPECT_TRUE(near(p->origin, t * AcGePoint3d(100, 25, 3)));
  EXPECT_TRUE(near(p->edgePoints[0], t * end));
  EXPECT_TRUE(near(p->xAxis, (t * (AcGePoint3d(100, 25, 3) - end)).normal()));
  EXPECT_TRUE(near(p->normal, {0, 0, 1}));
  EXPECT_DOUBLE_EQ(p->radius, 10);  // as the arc reports it
  EXPECT_EQ(p->containers, (std::vector<AcDbObjectId>{solid, lastEntity()}));
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, NestedPlate, nbtest::bothBuilds(), nbtest::BuildParamName());

}  // namespace
}  // namespace placementtest
