// What a pick at a point meets on an entity, and end points near a point.
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

struct PickCase {
  const char* name;
  AcGePoint3d at;
  bool wireframe;
  enum { kNothing, kFace, kEdge, kIsoline } expected;
  AcGeVector3d faceNormal;  // kFace: the normal of the face met
};

class Pick : public ModelerTest, public ::testing::WithParamInterface<PickCase> {};

// A box (0,0,0)-(10,10,10) and, beside it, a cylinder of radius 2 about
// (20,0,0) from z 0 to 10; the aperture is 0.1.
TEST_P(Pick, MeetsTheNearestEdgeElseTheFaceUnderThePoint) {
  const PickCase& c = GetParam();
  EntityPtr solid(c.at.x > 15 ? nbemu::modeler::makeCylinder({20, 0, 0}, 2, 10)
                              : nbemu::modeler::makeBox({0, 0, 0}, {10, 10, 10}));
  const auto hit = nbemu::modeler::pickOnEntity(*solid, c.at, 0.1, c.wireframe);
  if (c.expected == PickCase::kNothing) {
    EXPECT_FALSE(hit);
    return;
  }
  ASSERT_TRUE(hit);
  if (c.expected == PickCase::kIsoline) {
    EXPECT_LT(hit->marker, 1);
    return;
  }
  EXPECT_EQ(hit->onEdge, c.expected == PickCase::kEdge);
  const AcDb::SubentType type =
      c.expected == PickCase::kEdge ? AcDb::kEdgeSubentType : AcDb::kFaceSubentType;
  MarkerPaths at = pathsAt(*solid, type, hit->marker);
  ASSERT_EQ(at.paths.size(), 1u);
  EntityPtr sub = subent(*solid, type, at.paths[0].subentId().index());
  if (c.expected == PickCase::kFace) {
    AcGeVector3d normal;
    ASSERT_EQ(AcDbRegion::cast(sub.get())->getNormal(normal), Acad::eOk);
    EXPECT_TRUE(normal.isEqualTo(c.faceNormal));
  } else {
    AcGePoint3d closest;
    ASSERT_EQ(AcDbCurve::cast(sub.get())->getClosestPointTo(c.at, closest), Acad::eOk);
    EXPECT_LE(closest.distanceTo(c.at), 0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BoxAndCylinder, Pick,
    ::testing::Values(
        PickCase{"top_face_middle", {5, 5, 10}, false, PickCase::kFace, {0, 0, 1}},
        PickCase{"side_face_within_aperture", {5, -0.05, 5}, false, PickCase::kFace, {0, -1, 0}},
        PickCase{"near_an_edge", {10.05, 5, 10.02}, false, PickCase::kEdge, {}},
        PickCase{"corner", {10, 10, 10}, false, PickCase::kEdge, {}},
        PickCase{"above_the_face", {5, 5, 10.5}, false, PickCase::kNothing, {}},
        PickCase{"empty_space", {50, -50, 50}, false, PickCase::kNothing, {}},
        PickCase{"planar_face_in_wireframe", {5, 5, 10}, true, PickCase::kNothing, {}},
        PickCase{"curved_face_in_wireframe", {22, 0, 5}, true, PickCase::kIsoline, {}},
        PickCase{"cylinder_rim", {22, 0, 10}, true, PickCase::kEdge, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// A box minus a cylinder whose seam line lies in a face of the box: the
// half-cylinder notch meets that face along the seam line in a real edge,
// which each of its two faces uses once.
TEST_F(ModelerTest, AnEdgeOnACylindersSeamLineIsARealEdge) {
  EntityPtr solid(nbemu::modeler::makeBox({0, 10, 0}, {30, 30, 10}));
  EntityPtr cylinder(nbemu::modeler::makeCylinder({15, 10, -1}, 5, 12));
  ASSERT_EQ(AcDb3dSolid::cast(solid.get())
                ->booleanOper(AcDb::kBoolSubtract, AcDb3dSolid::cast(cylinder.get())),
            Acad::eOk);
  ASSERT_TRUE(nbemu::modeler::isValidShape(*solid));
  const AcGePoint3d onSeam(20, 10, 5);
  const auto hit = nbemu::modeler::pickOnEntity(*solid, onSeam, 0.1, false);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->onEdge);
  MarkerPaths at = pathsAt(*solid, AcDb::kEdgeSubentType, hit->marker);
  ASSERT_EQ(at.paths.size(), 1u);
  const int edge = at.paths[0].subentId().index();
  EntityPtr line = subent(*solid, AcDb::kEdgeSubentType, edge);
  AcGePoint3d closest;
  ASSERT_EQ(AcDbCurve::cast(line.get())->getClosestPointTo(onSeam, closest), Acad::eOk);
  EXPECT_LE(closest.distanceTo(onSeam), 1e-6);
  const std::vector<int>& faces = nbemu::geometryOf(*solid)->facesOfEdge(edge);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_NE(faces[0], faces[1]);
  // Top and bottom notched, the face at y = 10 in two, the half cylinder.
  EXPECT_EQ(subents(*solid, AcDb::kFaceSubentType).size(), 8u);
  EXPECT_EQ(subents(*solid, AcDb::kEdgeSubentType).size(), 18u);
}

TEST_F(ModelerTest, CurvedFacePickedWhenShaded) {
  EntityPtr cylinder(nbemu::modeler::makeCylinder({20, 0, 0}, 2, 10));
  const auto hit = nbemu::modeler::pickOnEntity(*cylinder, {20, 2, 5}, 0.1, false);
  ASSERT_TRUE(hit);
  EXPECT_FALSE(hit->onEdge);
  EXPECT_TRUE(AcDbBody::cast(subent(*cylinder, AcDb::kFaceSubentType, hit->marker).get()));
}

TEST_F(ModelerTest, EndPointSnapFindsTheNearestCorner) {
  EntityPtr box(nbemu::modeler::makeBox({0, 0, 0}, {10, 10, 10}));
  const auto end = nbemu::modeler::nearestEndPoint(*box, {10.05, 9.97, 10}, 0.1);
  ASSERT_TRUE(end);
  expectNear(*end, {10, 10, 10});
  EXPECT_FALSE(nbemu::modeler::nearestEndPoint(*box, {5, 5, 10}, 0.1));
}

}  // namespace
}  // namespace nbtest
