// nb_arx_select_insert_face on solids inside block references: one level is
// answered in world coordinates, deeper ones in the solid's own.
#include <gtest/gtest.h>

#include <cmath>

#include "emulator/cmdline/ucs.h"
#include "tests/insertface/insert_face_fixture.h"

namespace {

using insertface_test::Answer;
using insertface_test::InsertFaceHost;
using insertface_test::near;
using insertface_test::sameSegment;
using insertface_test::stepAndAccept;
using nbtest::Build;
using nbtest::pointText;

const AcGePoint3d kCorner(0, 0, 0), kOpposite(10, 20, 5);
const AcGePoint3d kRimStart(0, 0, 5), kRimEnd(10, 0, 5);
const AcGeVector3d kFront(0, -1, 0);

class NestedInsertFaceTest : public testing::Test {
 protected:
  InsertFaceHost ih{Build::kR14};
  nbtest::HostSession& host = ih.host();
};

TEST_F(NestedInsertFaceTest, OneBlockReferenceIsAnsweredInWorld) {
  nbtest::PlacedSolid one = nbtest::boxInOneBlock(host, kCorner, kOpposite);
  const AcGeMatrix3d& m = one.transform;
  int steps = ih.nextAnswersTo(one.solid, kRimStart, kRimEnd, kFront);
  ASSERT_GE(steps, 0);
  // Picked near either end: the snapped pick is compared in the solid's own
  // coordinates, where the edge is.
  for (double x : {1.0, 9.0}) {
    SCOPED_TRACE(x);
    AcGePoint3d pick = m * AcGePoint3d(x, 0, 5);
    std::optional<Answer> a = ih.read(ih.call("", stepAndAccept(pointText(pick), steps)));
    ASSERT_TRUE(a);
    AcGePoint3d nearEnd = x < 5 ? kRimStart : kRimEnd, farEnd = x < 5 ? kRimEnd : kRimStart;
    EXPECT_TRUE(near(a->ps, m * nearEnd)) << pointText(a->ps);
    EXPECT_TRUE(near(a->pe, m * farEnd));
    EXPECT_TRUE(
        sameSegment(a->first, a->second, m * AcGePoint3d(0, 0, 0), m * AcGePoint3d(10, 0, 0)));
    EXPECT_TRUE(near(a->reference, m * AcGePoint3d(nearEnd.x, 0, 0)));
    EXPECT_TRUE(near(a->normal, m * kFront));
    EXPECT_NEAR((a->origin - m * AcGePoint3d(0, 0, 0)).dotProduct(m * kFront), 0.0, 1e-9);
    EXPECT_EQ(a->solid, one.solid);
    EXPECT_EQ(a->containers, (std::vector<AcDbObjectId>{one.solid, one.containers[0]}));
  }
  EXPECT_TRUE(host.session().display().highlights().empty());
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(NestedInsertFaceTest, ThreePointUcsAndBlockReferenceTogether) {
  nbtest::PlacedSolid one = nbtest::boxInOneBlock(host, kCorner, kOpposite);
  const AcGeMatrix3d& m = one.transform;
  int steps = ih.nextAnswersTo(one.solid, kRimStart, kRimEnd, kFront);
  host.session().ucs().set({-40, 7, 3}, {0, 0, 1}, {1, 0, 0});
  AcGePoint3d typed = host.session().ucs().fromWorld(m * AcGePoint3d(1, 0, 5));
  std::optional<Answer> a = ih.read(ih.call("", stepAndAccept(pointText(typed), steps)));
  ASSERT_TRUE(a);
  EXPECT_TRUE(near(a->ps, m * kRimStart)) << pointText(a->ps);
  host.session().ucs().setWorld();
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(NestedInsertFaceTest, TwoDeepIsAnsweredInTheSolidsOwnCoordinates) {
  nbtest::PlacedSolid two = nbtest::boxInTwoBlocks(host, kCorner, kOpposite);
  int steps = ih.nextAnswersTo(two.solid, kRimStart, kRimEnd, kFront);
  std::optional<Answer> a =
      ih.read(ih.call("", stepAndAccept(pointText(two.transform * AcGePoint3d(5, 0, 5)), steps)));
  ASSERT_TRUE(a);
  EXPECT_TRUE(sameSegment(a->ps, a->pe, kRimStart, kRimEnd));
  EXPECT_TRUE(sameSegment(a->first, a->second, {0, 0, 0}, {10, 0, 0}));
  EXPECT_TRUE(near(a->normal, kFront));
  ASSERT_EQ(a->containers.size(), 3u);
  EXPECT_EQ(a->containers[0], two.solid);
  EXPECT_EQ(a->containers[1], two.containers[0]);
  EXPECT_EQ(a->containers[2], two.containers[1]);
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(NestedInsertFaceTest, ARejectedNestedPickLeavesTheNextOneUntransformed) {
  // A lens (straight edges between curved faces only) inside a moved block,
  // then a box picked directly.
  host.eval("(command \"_.CYLINDER\" '(0 0 0) 10 20)");
  host.eval("(setq lens (entlast))");
  host.eval("(command \"_.CYLINDER\" '(10 0 0) 10 20)");
  host.eval("(command \"_.INTERSECT\" lens (entlast) \"\")");
  ASSERT_EQ(nbtest::modelSpace(host).size(), 1u) << host.printed();
  host.eval("(command \"_.-BLOCK\" \"LENS\" '(0 0 0) (entlast) \"\")");
  host.eval("(command \"_.-INSERT\" \"LENS\" '(200 0 0) 1 1 0)");
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  int steps = ih.nextAnswersTo(box.solid, kRimStart, kRimEnd, kFront);
  const std::string lensEdge = "205," + std::to_string(std::sqrt(75.0)) + ",10";
  std::vector<std::string> answers = stepAndAccept("8,0,5", steps);
  answers.insert(answers.begin(), lensEdge);
  std::optional<Answer> a = ih.read(ih.call("", answers));
  ASSERT_TRUE(a);
  EXPECT_TRUE(near(a->ps, kRimEnd)) << pointText(a->ps);
  EXPECT_TRUE(sameSegment(a->first, a->second, {0, 0, 0}, {10, 0, 0}));
  EXPECT_TRUE(near(a->normal, kFront));
  EXPECT_EQ(a->containers, std::vector<AcDbObjectId>{box.solid});
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST(NestedInsertFaceR13Test, TheOlderHostSeesTheBlockReferenceItself) {
  InsertFaceHost ih{Build::kR13};
  nbtest::PlacedSolid one = nbtest::boxInOneBlock(ih.host(), kCorner, kOpposite);
  ih.host().clearPrinted();
  EXPECT_TRUE(ih.call("", {pointText(one.transform * AcGePoint3d(8, 0, 5)), ""}).isNil());
  EXPECT_NE(ih.host().printed().find("\nARX: Can't get subentity."), std::string::npos);
  EXPECT_EQ(ih.host().session().failures(), 0) << ih.host().printed();
}

}  // namespace
