// findOppositeEdge called directly with chosen end points, for the rules of
// choice that picks alone reach only by chance: equal scores, equally near
// edges, either direction, and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/ads.h"
#include "host/dbbrep.h"
#include "insertface/opposite_edge.h"
#include "tests/insertface/insert_face_fixture.h"

namespace {

using insertface_test::FaceInfo;
using insertface_test::near;
using insertface_test::sameSegment;
using nbtest::HostSession;

class OppositeEdgeTest : public testing::Test {
 protected:
  HostSession host{nbtest::Build::kR14, /*load=*/false};

  // The face of solid with normal (the first such), as planarFaces gives it.
  FaceInfo face(const std::vector<FaceInfo>& faces, const AcGeVector3d& normal) {
    for (const FaceInfo& f : faces)
      if (near(f.normal, normal)) return f;
    ADD_FAILURE() << "no face with that normal";
    return {};
  }

  // findOppositeEdge as nb_arx_select_insert_face runs it: the solid open
  // for read, the insert face made by the solid.
  nb::OppositeEdge search(AcDbObjectId solid, int marker, int faceIndex, int count,
                          const AcGePoint3d& ps, const AcGePoint3d& pe) {
    nb::OppositeEdge result;
    host.session().applications().callDirect([&] {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenAcDbEntity(e, solid, AcDb::kForRead), Acad::eOk);
      std::unique_ptr<AcDbEntity> f(
          e->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, faceIndex)));
      const AcDbRegion* region = AcDbRegion::cast(f.get());
      if (region) result = nb::findOppositeEdge(e, marker, region, count, ps, pe);
      e->close();
      EXPECT_TRUE(region);
    });
    return result;
  }

  std::vector<FaceInfo> planarFaces(AcDbObjectId solid) {
    return insertface_test::planarFaces(host, solid);
  }
  int edgeMarker(AcDbObjectId solid, const AcGePoint3d& a, const AcGePoint3d& b) {
    return insertface_test::edgeMarker(host, solid, a, b);
  }
};

TEST_F(OppositeEdgeTest, EqualScoresTakeThePairRecordedFirst) {
  // A bridge: a block with a slot from below, so that two legs' bottoms and
  // the slot's ceiling all face down behind the top.
  host.eval("(command \"_.BOX\" '(0 0 0) '(100 50 20) \"_.BOX\" '(20 -1 -1) '(80 51 10))");
  host.eval("(command \"_.SUBTRACT\" '(0 25 10) \"\" (entlast) \"\")");
  AcDbObjectId bridge = host.session().database().lastEntity();
  std::vector<FaceInfo> faces = planarFaces(bridge);
  FaceInfo front = face(faces, {0, -1, 0});
  // The legs' bottoms, in face order: the first one's edge on the front is
  // recorded first.
  std::vector<FaceInfo> bottoms;
  for (const FaceInfo& f : faces)
    if (near(f.normal, {0, 0, -1}) && std::abs(f.plane.pointOnPlane().z) < 1e-9)
      bottoms.push_back(f);
  ASSERT_EQ(bottoms.size(), 2u);
  const bool firstIsLeft = bottoms[0].lines[0].first.x < 50;
  const double x0 = firstIsLeft ? 0 : 80, x1 = firstIsLeft ? 20 : 100;

  // Ends far below, mirror images about the middle: both legs score the
  // same, the ceiling worse.
  int marker = edgeMarker(bridge, {0, 0, 20}, {100, 0, 20});
  nb::OppositeEdge r = search(bridge, marker, front.index, 2, {10, 0, -1000}, {90, 0, -1000});
  ASSERT_TRUE(r.found) << host.printed();
  EXPECT_TRUE(sameSegment(r.first, r.second, {x0, 0, 0}, {x1, 0, 0}))
      << nbtest::pointText(r.first) << " " << nbtest::pointText(r.second);
  // Both ends equally far from ps: the second is the reference.
  EXPECT_TRUE(near(r.reference, r.second));
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(OppositeEdgeTest, EquallyNearParallelEdgesTakeTheLowerIndexInEitherDirection) {
  host.eval("(command \"_.BOX\" '(0 0 0) '(10 20 5))");
  AcDbObjectId box = host.session().database().lastEntity();
  FaceInfo top = face(planarFaces(box), {0, 0, 1});
  // The top's edges along x, in edge order.
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> alongX;
  for (const auto& l : top.lines)
    if ((l.second - l.first).isParallelTo(AcGeVector3d::kXAxis)) alongX.push_back(l);
  ASSERT_EQ(alongX.size(), 2u);
  // A line across the middle of the top, ten from both: one search only.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    AcGePoint3d ps(reversed ? 10 : 0, 10, 5), pe(reversed ? 0 : 10, 10, 5);
    nb::OppositeEdge r = search(box, 0, top.index, 1, ps, pe);
    ASSERT_TRUE(r.found);
    EXPECT_TRUE(near(r.first, alongX[0].first));
    EXPECT_TRUE(near(r.second, alongX[0].second));
    EXPECT_TRUE(near(r.reference, AcGePoint3d(ps.x, alongX[0].first.y, 5)));
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(OppositeEdgeTest, FacesBehindFarFromTheInsertFaceLeaveTheSharedEdge) {
  // A block with a ledge out of its back: the ledge's underside faces down
  // behind the top as the bottom does, but far from the front.
  host.eval("(command \"_.BOX\" '(0 0 0) '(100 50 20) \"_.BOX\" '(0 49 10) '(100 90 15))");
  host.eval("(command \"_.UNION\" '(50 0 10) (entlast) \"\")");
  AcDbObjectId block = host.session().database().lastEntity();
  std::vector<FaceInfo> faces = planarFaces(block);
  int downward = 0;
  for (const FaceInfo& f : faces) downward += near(f.normal, {0, 0, -1}) ? 1 : 0;
  ASSERT_EQ(downward, 2);
  FaceInfo front = face(faces, {0, -1, 0});
  FaceInfo top;  // the block's, not the ledge's
  for (const FaceInfo& f : faces)
    if (near(f.normal, {0, 0, 1}) && std::abs(f.plane.pointOnPlane().z - 20) < 1e-9) top = f;
  int marker = edgeMarker(block, {0, 0, 20}, {100, 0, 20});
  // The front's far rim is its bottom edge; the top's is along its back.
  struct Case {
    FaceInfo insert;
    double y, z;
  };
  for (const Case& c : {Case{front, 0, 0}, Case{top, 50, 20}}) {
    SCOPED_TRACE(c.insert.index);
    // An end point off the edge's end: the shared edge's reference is its
    // nearer end, where the parallel search would give the foot.
    nb::OppositeEdge r = search(block, marker, c.insert.index, 2, {30, 0, 20}, {100, 0, 20});
    ASSERT_TRUE(r.found) << host.printed();
    EXPECT_TRUE(sameSegment(r.first, r.second, {0, c.y, c.z}, {100, c.y, c.z}))
        << nbtest::pointText(r.first) << " " << nbtest::pointText(r.second);
    EXPECT_TRUE(near(r.reference, {0, c.y, c.z})) << nbtest::pointText(r.reference);
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(OppositeEdgeTest, FailuresOfTheSharedEdgeSearchAreReported) {
  host.eval("(command \"_.BOX\" '(0 0 0) '(10 20 5))");
  AcDbObjectId box = host.session().database().lastEntity();
  FaceInfo top = face(planarFaces(box), {0, 0, 1});
  const AcGePoint3d ps(0, 0, 5), pe(10, 0, 5);
  struct Case {
    int marker;
    const char* message;
  };
  // The top's own marker gives no face but the insert face; a marker past
  // the last subentity is refused.
  const Case cases[] = {{top.index, "\nARX: Internal error, geometry not consistent."},
                        {999, "\nARX: Can't get subentity."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    host.clearPrinted();
    EXPECT_FALSE(search(box, c.marker, top.index, 2, ps, pe).found);
    EXPECT_EQ(host.printed(), c.message);
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

}  // namespace
