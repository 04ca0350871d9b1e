// Faces and edges of solids as subentities: their count and classes, the
// GS marker scheme and the paths at a marker.
#include <functional>
#include <map>
#include <string>

#include "emulator/modeler/geometry.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

using Maker = std::function<AcDb3dSolid*()>;

struct ClassCase {
  const char* name;
  Maker make;
  std::map<std::string, int> faceClasses;
  std::map<std::string, int> edgeClasses;
};

std::map<std::string, int> classesOf(const std::vector<EntityPtr>& entities) {
  std::map<std::string, int> classes;
  for (const EntityPtr& e : entities) ++classes[e->isA()->name()];
  return classes;
}

class SubentityClasses : public ModelerTest, public ::testing::WithParamInterface<ClassCase> {};

// Seam edges (the cylinder's and the cone's) and the cone's degenerated apex
// edge are no subentities.
TEST_P(SubentityClasses, FacesAndEdgesGetTheirClassesAndEndPastTheLastIndex) {
  EntityPtr solid(GetParam().make());
  ASSERT_TRUE(solid);
  EXPECT_EQ(classesOf(subents(*solid, AcDb::kFaceSubentType)), GetParam().faceClasses);
  EXPECT_EQ(classesOf(subents(*solid, AcDb::kEdgeSubentType)), GetParam().edgeClasses);
  EXPECT_FALSE(subent(*solid, AcDb::kNullSubentType, 1));
  EXPECT_FALSE(subent(*solid, AcDb::kFaceSubentType, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, SubentityClasses,
    ::testing::Values(ClassCase{"box",
                                [] {
                                  return nbemu::modeler::makeBox({0, 0, 0}, {1, 2, 3});
                                },
                                {{"AcDbRegion", 6}},
                                {{"AcDbLine", 12}}},
                      ClassCase{"cylinder",
                                [] {
                                  return nbemu::modeler::makeCylinder({0, 0, 0}, 2, 5);
                                },
                                {{"AcDbRegion", 2}, {"AcDbBody", 1}},
                                {{"AcDbCircle", 2}}},
                      ClassCase{"cone",
                                [] {
                                  return nbemu::modeler::makeCone({0, 0, 0}, 2, 5);
                                },
                                {{"AcDbRegion", 1}, {"AcDbBody", 1}},
                                {{"AcDbCircle", 1}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ModelerTest, FullCircleEdgesStartWhereTheyEnd) {
  EntityPtr cylinder(nbemu::modeler::makeCylinder({0, 0, 0}, 2, 5));
  for (const EntityPtr& edge : subents(*cylinder, AcDb::kEdgeSubentType)) {
    auto* curve = AcDbCurve::cast(edge.get());
    ASSERT_TRUE(curve);
    AcGePoint3d start, end;
    ASSERT_EQ(curve->getStartPoint(start), Acad::eOk);
    ASSERT_EQ(curve->getEndPoint(end), Acad::eOk);
    EXPECT_TRUE(curve->isClosed());
    expectNear(start, end, 1e-10);
  }
}

// Box: faces 1..6 have markers 1..6, edges 1..12 markers 7..18.
TEST_F(ModelerTest, BoxMarkersNameFacesThenEdges) {
  EntityPtr box(nbemu::modeler::makeBox({0, 0, 0}, {1, 2, 3}));
  const int faces = 6, edges = 12;
  for (int i = 1; i <= faces; ++i) {
    MarkerPaths at = pathsAt(*box, AcDb::kFaceSubentType, i);
    ASSERT_EQ(at.status, Acad::eOk);
    ASSERT_EQ(at.paths.size(), 1u);
    EXPECT_EQ(at.paths[0], AcDbFullSubentPath(box->objectId(), AcDb::kFaceSubentType, i));
    MarkerPaths edgeAtFace = pathsAt(*box, AcDb::kEdgeSubentType, i);
    EXPECT_EQ(edgeAtFace.status, Acad::eOk);
    EXPECT_TRUE(edgeAtFace.paths.empty());
    EXPECT_FALSE(edgeAtFace.arrayGiven);
  }
  for (int j = 1; j <= edges; ++j) {
    MarkerPaths edge = pathsAt(*box, AcDb::kEdgeSubentType, faces + j);
    ASSERT_EQ(edge.status, Acad::eOk);
    ASSERT_EQ(edge.paths.size(), 1u);
    EXPECT_EQ(edge.paths[0].subentId(), AcDbSubentId(AcDb::kEdgeSubentType, j));
  }
  for (int bad : {0, -1, faces + edges + 1})
    for (auto type : {AcDb::kFaceSubentType, AcDb::kEdgeSubentType})
      EXPECT_EQ(pathsAt(*box, type, bad).status, Acad::eInvalidInput) << bad;
}

// At an edge marker the face paths are the two faces meeting there, in face
// order; each face's own edges include that edge with the same end points.
TEST_F(ModelerTest, FacesAtAnEdgeMarkerHoldThatEdge) {
  EntityPtr box(nbemu::modeler::makeBox({0, 0, 0}, {1, 2, 3}));
  for (int j = 1; j <= 12; ++j) {
    auto* edge = AcDbLine::cast(subent(*box, AcDb::kEdgeSubentType, j).release());
    ASSERT_TRUE(edge);
    EntityPtr owned(edge);
    MarkerPaths at = pathsAt(*box, AcDb::kFaceSubentType, 6 + j);
    ASSERT_EQ(at.status, Acad::eOk);
    ASSERT_EQ(at.paths.size(), 2u);
    EXPECT_LT(at.paths[0].subentId().index(), at.paths[1].subentId().index());
    for (const AcDbFullSubentPath& path : at.paths) {
      EntityPtr face = subent(*box, AcDb::kFaceSubentType, path.subentId().index());
      ASSERT_TRUE(AcDbRegion::cast(face.get()));
      int matches = 0;
      for (const EntityPtr& own : subents(*face, AcDb::kEdgeSubentType)) {
        auto* line = AcDbLine::cast(own.get());
        ASSERT_TRUE(line);
        const AcGePoint3d a = line->startPoint(), b = line->endPoint();
        const AcGePoint3d s = edge->startPoint(), e = edge->endPoint();
        if ((a.distanceTo(s) <= 1e-10 && b.distanceTo(e) <= 1e-10) ||
            (a.distanceTo(e) <= 1e-10 && b.distanceTo(s) <= 1e-10))
          ++matches;
      }
      EXPECT_EQ(matches, 1) << "edge " << j << " face " << path.subentId().index();
    }
  }
}

TEST_F(ModelerTest, CurvedAndPlanarFacesMeetAtACylinderRim) {
  EntityPtr cylinder(nbemu::modeler::makeCylinder({0, 0, 0}, 2, 5));
  for (int j = 1; j <= 2; ++j) {
    MarkerPaths at = pathsAt(*cylinder, AcDb::kFaceSubentType, 3 + j);
    ASSERT_EQ(at.paths.size(), 2u);
    std::map<std::string, int> classes;
    for (const AcDbFullSubentPath& path : at.paths)
      ++classes[subent(*cylinder, AcDb::kFaceSubentType, path.subentId().index())->isA()->name()];
    EXPECT_EQ(classes, (std::map<std::string, int>{{"AcDbBody", 1}, {"AcDbRegion", 1}}));
  }
}

// A region is one face (marker 1) whose edges are its own subentities.
TEST_F(ModelerTest, RegionsHaveTheirOwnEdges) {
  EntityPtr box(nbemu::modeler::makeBox({0, 0, 0}, {1, 2, 3}));
  EntityPtr face = subent(*box, AcDb::kFaceSubentType, 1);
  EXPECT_EQ(subents(*face, AcDb::kFaceSubentType).size(), 1u);
  EXPECT_EQ(subents(*face, AcDb::kEdgeSubentType).size(), 4u);
  MarkerPaths edge = pathsAt(*face, AcDb::kEdgeSubentType, 1 + 2);
  ASSERT_EQ(edge.paths.size(), 1u);
  EXPECT_EQ(edge.paths[0].subentId(), AcDbSubentId(AcDb::kEdgeSubentType, 2));
}

}  // namespace
}  // namespace nbtest
