// Explode, Booleans and slices of solids.
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

std::vector<EntityPtr> exploded(const AcDbEntity& entity, Acad::ErrorStatus expected = Acad::eOk) {
  AcDbVoidPtrArray set;
  EXPECT_EQ(entity.explode(set), expected);
  std::vector<EntityPtr> pieces;
  for (int i = 0; i < set.length(); ++i) pieces.emplace_back(static_cast<AcDbEntity*>(set[i]));
  return pieces;
}

TEST_F(ModelerTest, ASolidExplodesIntoFacesAndAFaceIntoCurves) {
  EntityPtr box(nbemu::modeler::makeBox({0, 0, 0}, {1, 2, 3}));
  const std::vector<EntityPtr> faces = exploded(*box);
  ASSERT_EQ(faces.size(), 6u);
  for (const EntityPtr& face : faces) {
    ASSERT_TRUE(AcDbRegion::cast(face.get()));
    const std::vector<EntityPtr> lines = exploded(*face);
    EXPECT_EQ(lines.size(), 4u);
    for (const EntityPtr& line : lines) EXPECT_TRUE(AcDbLine::cast(line.get()));
  }
  AcDbLine line({0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(exploded(line, Acad::eNotApplicable).empty());
}

struct BooleanCase {
  const char* name;
  AcDb::BoolOperType operation;
  AcGePoint3d low, high;  // of the second box; the first is (0,0,0)-(2,2,2)
  double volume;
  int faces;
};

class Boolean : public ModelerTest, public ::testing::WithParamInterface<BooleanCase> {};

TEST_P(Boolean, TakesTheResultAndEmptiesTheOther) {
  const BooleanCase& c = GetParam();
  std::unique_ptr<AcDb3dSolid> a(nbemu::modeler::makeBox({0, 0, 0}, {2, 2, 2}));
  std::unique_ptr<AcDb3dSolid> b(nbemu::modeler::makeBox(c.low, c.high));
  ASSERT_EQ(a->booleanOper(c.operation, b.get()), Acad::eOk);
  EXPECT_TRUE(nbemu::modeler::isValidShape(*a));
  EXPECT_NEAR(volumeOf(*a), c.volume, 1e-7);
  EXPECT_EQ(nbemu::geometryOf(*a)->faceCount(), c.faces);
  EXPECT_TRUE(b->isNull());
  EXPECT_FALSE(a->isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Boolean,
    ::testing::Values(
        BooleanCase{"unite_overlapping", AcDb::kBoolUnite, {1, 1, 1}, {3, 3, 3}, 15, 12},
        // Faces that only touch merge into the faces of one box.
        BooleanCase{"unite_touching", AcDb::kBoolUnite, {2, 0, 0}, {4, 2, 2}, 16, 6},
        BooleanCase{"subtract", AcDb::kBoolSubtract, {1, 1, 1}, {3, 3, 3}, 7, 9},
        BooleanCase{"intersect", AcDb::kBoolIntersect, {1, 1, 1}, {3, 3, 3}, 1, 6}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ModelerTest, BooleanRefusesAMissingOrItsOwnOperand) {
  std::unique_ptr<AcDb3dSolid> a(nbemu::modeler::makeBox({0, 0, 0}, {2, 2, 2}));
  EXPECT_EQ(a->booleanOper(AcDb::kBoolUnite, nullptr), Acad::eInvalidInput);
  EXPECT_EQ(a->booleanOper(AcDb::kBoolUnite, a.get()), Acad::eInvalidInput);
  EXPECT_NEAR(volumeOf(*a), 8, 1e-9);
}

TEST_F(ModelerTest, SliceKeepsThePositiveSideAndHandsBackTheOther) {
  std::unique_ptr<AcDb3dSolid> box(nbemu::modeler::makeBox({0, 0, 0}, {2, 2, 2}));
  AcDb3dSolid* negative = nullptr;
  ASSERT_EQ(box->getSlice(AcGePlane({0.5, 0, 0}, {1, 0, 0}), true, negative), Acad::eOk);
  ASSERT_TRUE(negative);
  std::unique_ptr<AcDb3dSolid> owned(negative);
  EXPECT_NEAR(volumeOf(*box), 6, 1e-7);
  EXPECT_NEAR(volumeOf(*negative), 2, 1e-7);
  EXPECT_NEAR(extentsOf(*box).minPoint().x, 0.5, 1e-7);
  EXPECT_NEAR(extentsOf(*negative).maxPoint().x, 0.5, 1e-7);
  EXPECT_TRUE(nbemu::modeler::isValidShape(*box));
  EXPECT_TRUE(nbemu::modeler::isValidShape(*negative));

  ASSERT_EQ(box->getSlice(AcGePlane({0, 0, 10}, {0, 0, 1}), true, negative), Acad::eOk);
  EXPECT_FALSE(negative);
  EXPECT_NEAR(volumeOf(*box), 6, 1e-7);
}

}  // namespace
}  // namespace nbtest
