// What lies under a point: faces, edges and nothing, through block
// references nested to any depth, and which entity wins when several could.
#include <gtest/gtest.h>

#include <optional>

#include "emulator/db/display.h"
#include "emulator/picking/scene_pick.h"
#include "tests/emulator/picking/picking_drawing.h"

namespace {

using nbemu::pickScene;
using picktest::Drawing;
using picktest::sameDirections;

const AcGeVector3d kUp(0, 0, 1), kFront(0, -1, 0), kRight(1, 0, 0);

struct BoxCase {
  const char* what;
  AcGePoint3d point;  // on the box (0,0,0)-(10,10,10), its own coordinates
  bool hit;
  bool onEdge;
  std::vector<AcGeVector3d> normals;  // of the faces at the marker
  bool offBox = false;                // some way off it, in its own units
};

const BoxCase kBoxCases[] = {
    {"top face middle", {5, 5, 10}, true, false, {kUp}},
    {"side face middle", {10, 5, 5}, true, false, {kRight}},
    {"just off the top face", {5, 5, 10.05}, true, false, {kUp}, true},
    {"top front edge", {5, 0, 10}, true, true, {kUp, kFront}},
    {"near the top front edge", {5, 0.05, 10}, true, true, {kUp, kFront}, true},
    {"beyond the aperture", {5, 5, 10.3}, false, false, {}, true},
    {"empty space", {30, 30, 30}, false, false, {}},
};

TEST(ScenePick, BoxInModelSpace) {
  Drawing d;
  AcDbObjectId box = d.addBox();
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.what);
    std::optional<nbemu::ScenePick> pick = pickScene(d.session, c.point);
    ASSERT_EQ(pick.has_value(), c.hit);
    if (!c.hit) continue;
    EXPECT_EQ(pick->topLevel, box);
    EXPECT_EQ(pick->innermost, box);
    EXPECT_TRUE(pick->containers.empty());
    EXPECT_EQ(pick->onEdge, c.onEdge);
    EXPECT_TRUE(pick->toWorld.isEqualTo(AcGeMatrix3d::kIdentity));
    EXPECT_TRUE(pick->worldPoint.isEqualTo(c.point));
    EXPECT_TRUE(sameDirections(d.faceNormalsAtMarker(box, pick->marker), c.normals));
  }
}

// The same box seen through references: one level with rotation, scale 2
// and a move, and two levels deep. Points and apertures are in world units.
TEST(ScenePick, BoxThroughReferences) {
  Drawing d;
  AcDbObjectId box = d.addBoxToBlock("PART");
  AcDbObjectId single = d.insert("PART", picktest::rotatedScaledMoved());
  AcDbObjectId inner = d.insertInto("ASSEMBLY", "PART", picktest::quarterTurnMoved());
  const AcGeMatrix3d outerTransform =
      AcGeMatrix3d::translation(AcGeVector3d(-500, 0, 0)) * picktest::rotatedScaledMoved();
  AcDbObjectId outer = d.insert("ASSEMBLY", outerTransform);

  struct Nesting {
    const char* what;
    AcGeMatrix3d toWorld;
    std::vector<AcDbObjectId> containers;
  };
  const Nesting nestings[] = {
      {"one level", picktest::rotatedScaledMoved(), {single}},
      {"two deep", outerTransform * picktest::quarterTurnMoved(), {inner, outer}},
  };
  for (const Nesting& n : nestings) {
    SCOPED_TRACE(n.what);
    const AcGeVector3d worldUp = (n.toWorld * kUp).normal();
    const AcGeVector3d worldFront = (n.toWorld * kFront).normal();
    for (const BoxCase& c : kBoxCases) {
      SCOPED_TRACE(c.what);
      if (c.offBox) continue;  // distances off the box are checked in world units below
      std::optional<nbemu::ScenePick> pick = pickScene(d.session, n.toWorld * c.point);
      ASSERT_EQ(pick.has_value(), c.hit);
      if (!c.hit) continue;
      EXPECT_EQ(pick->innermost, box);
      EXPECT_EQ(pick->containers, n.containers);
      EXPECT_EQ(pick->topLevel, n.containers.back());
      EXPECT_TRUE(pick->toWorld.isEqualTo(n.toWorld));
      EXPECT_EQ(pick->onEdge, c.onEdge);
      EXPECT_TRUE(sameDirections(d.faceNormalsAtMarker(box, pick->marker), c.normals));
    }
    // The aperture is 0.1 drawing units, however the block is scaled.
    const AcGePoint3d top = n.toWorld * AcGePoint3d(5, 5, 10);
    EXPECT_TRUE(pickScene(d.session, top + 0.05 * worldUp).has_value());
    EXPECT_FALSE(pickScene(d.session, top + 0.15 * worldUp).has_value());
    const AcGePoint3d edge = n.toWorld * AcGePoint3d(5, 0, 10);
    std::optional<nbemu::ScenePick> nearEdge = pickScene(d.session, edge + 0.05 * worldFront);
    ASSERT_TRUE(nearEdge);
    EXPECT_TRUE(nearEdge->onEdge);
    EXPECT_FALSE(pickScene(d.session, edge + 0.15 * worldFront).has_value());
  }
}

TEST(ScenePick, EdgeWinsAndDrawingOrderBreaksTies) {
  Drawing d;
  AcDbObjectId first = d.addBox();
  AcDbObjectId twin = d.addBox();
  // On top of them from x = 5.05: its bottom edge there is 0.05 from
  // (5, 5, 10), a point on the others' top faces.
  AcDbObjectId onTop = d.addBox({5.05, 0, 10}, {8, 10, 12});

  std::optional<nbemu::ScenePick> pick = pickScene(d.session, {5, 5, 10});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->innermost, onTop) << "an edge within the aperture beats a face";
  EXPECT_TRUE(pick->onEdge);

  pick = pickScene(d.session, {5, 5, 0});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->innermost, first) << "a tie goes to the first drawn";

  // Hidden and erased entities are not picked.
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, first, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(e->setVisibility(AcDb::kInvisible), Acad::eOk);
  e->close();
  pick = pickScene(d.session, {5, 5, 0});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->innermost, twin);
  d.session.database().eraseNow(twin);
  EXPECT_FALSE(pickScene(d.session, {5, 5, 0}).has_value());
}

// Picks made before a change must not stand for the drawing after it.
TEST(ScenePick, MovedAndAddedEntitiesArePickedWhereTheyAreNow) {
  Drawing d;
  AcDbObjectId box = d.addBox();
  ASSERT_TRUE(pickScene(d.session, {5, 5, 10}).has_value());
  EXPECT_FALSE(pickScene(d.session, {105, 5, 10}).has_value());

  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, box, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(100, 0, 0))), Acad::eOk);
  e->close();
  EXPECT_FALSE(pickScene(d.session, {5, 5, 10}).has_value());
  std::optional<nbemu::ScenePick> pick = pickScene(d.session, {105, 5, 10});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->innermost, box);

  AcDbObjectId added = d.addBox({0, 0, 0}, {10, 10, 10});
  pick = pickScene(d.session, {5, 5, 10});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->innermost, added);
}

TEST(ScenePick, ApertureSettingCounts) {
  Drawing d;
  d.addBox();
  EXPECT_FALSE(pickScene(d.session, {5, 5, 10.3}).has_value());
  d.session.display().setAperture(0.5);
  EXPECT_TRUE(pickScene(d.session, {5, 5, 10.3}).has_value());
}

}  // namespace
