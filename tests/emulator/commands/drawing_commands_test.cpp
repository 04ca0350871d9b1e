// The drawing commands: solids from dimensions, Booleans, lines and erasing,
// in the world and in a user coordinate system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/modeler/modeler.h"
#include "host/ads.h"
#include "host/dbcurves.h"
#include "tests/emulator/commands/commands_drawing.h"

namespace {

using cmdtest::Drawing;
using cmdtest::sameExtents;

// One command and the solid it must leave. The counts are those subentPtr gives, so a cylinder has
// three faces and two edges, with no seam edge, and a cone two faces and one edge. The corners are
// in world coordinates.
struct SolidCase {
  const char* lisp;
  int faces;
  int edges;
  AcGePoint3d min, max;
};

TEST(DrawingCommands, Primitives) {
  // BOX takes either two opposite corners or two base corners and a height. In the second case the
  // base corners come in reverse order at z 3, and height 30 takes the top to 33. A negative
  // height builds downwards: from z 5, a height of -5 gives 0 to 5.
  const SolidCase cases[] = {
      {"(command \"_.BOX\" '(1 2 3) '(11 22 33))", 6, 12, {1, 2, 3}, {11, 22, 33}},
      {"(command \"_.BOX\" \"11,22,3\" '(1 2 3) 30)", 6, 12, {1, 2, 3}, {11, 22, 33}},
      {"(command \"_.BOX\" '(0 0 5) '(4 4 5) -5)", 6, 12, {0, 0, 0}, {4, 4, 5}},
      {"(command \"_.CYLINDER\" '(0 0 0) 2 10)", 3, 2, {-2, -2, 0}, {2, 2, 10}},
      {"(command \"_.CYLINDER\" '(0 0 0) 2 -10)", 3, 2, {-2, -2, -10}, {2, 2, 0}},
      {"(command \"_.CONE\" '(5 5 0) 3 4)", 2, 1, {2, 2, 0}, {8, 8, 4}},
  };
  for (const SolidCase& c : cases) {
    SCOPED_TRACE(c.lisp);
    // A new drawing for each case, so the list holds just this case's solid.
    Drawing d;
    d.eval(c.lisp);
    // This must be fatal, because indexing an empty list below would be undefined.
    ASSERT_EQ(d.modelSpaceTypes(), std::vector<std::string>{"3DSOLID"}) << d.printed();
    AcDbObjectId solid = d.modelSpace()[0];
    EXPECT_EQ(d.subentityCount(solid, AcDb::kFaceSubentType), c.faces);
    EXPECT_EQ(d.subentityCount(solid, AcDb::kEdgeSubentType), c.edges);
    EXPECT_TRUE(sameExtents(d.extents(solid), c.min, c.max));
    EXPECT_TRUE(nbemu::modeler::isValidShape(*d.entity(solid)));
  }
}

// Points are in the current UCS: here one turned a quarter about z and
// moved to (100,0,0).
TEST(DrawingCommands, PointsInTheCurrentUcs) {
  Drawing d;
  // The arguments are the origin, the x axis and the y axis. The box corner (10,20,30) becomes
  // (100,0,0) + 10*(0,1,0) + 20*(-1,0,0) + (0,0,30) = (80,10,30), which is why the box reaches
  // from x 80 to 100.
  d.session.ucs().set({100, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  // One call runs two commands: BOX is complete after its second corner, so the next string starts
  // LINE, and the empty string ends it.
  d.eval("(command \"_.BOX\" '(0 0 0) '(10 20 30) \"_.LINE\" '(0 0 0) '(10 0 0) \"\")");
  ASSERT_EQ(d.modelSpaceTypes(), (std::vector<std::string>{"3DSOLID", "LINE"}));
  EXPECT_TRUE(sameExtents(d.extents(d.modelSpace()[0]), {80, 0, 0}, {100, 10, 30}));
  auto* line = AcDbLine::cast(d.entity(d.modelSpace()[1]));
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->endPoint().isEqualTo({100, 10, 0}));
}

// Two boxes overlapping in the cube (5,5,5)-(10,10,10).
class Booleans : public ::testing::Test {
 protected:
  // Relies on model space listing entities in creation order, so that a is the box at the origin.
  // A fatal failure here keeps the test body from running.
  void SetUp() override {
    d.eval("(command \"_.BOX\" '(0 0 0) '(10 10 10) \"_.BOX\" '(5 5 5) '(15 15 15))");
    ASSERT_EQ(d.modelSpace().size(), 2u);
    first = d.modelSpace()[0];
    second = d.modelSpace()[1];
    d.setName("a", first);
    d.setName("b", second);
  }
  // Checks that the result lives on under the id in first. The other entity can still be looked up
  // after it is erased, which is what lets its erased flag be read. The fatal check leaves just
  // this helper, not the calling test.
  void expectOneSolid(const AcGePoint3d& min, const AcGePoint3d& max) {
    ASSERT_EQ(d.modelSpace(), std::vector<AcDbObjectId>{first}) << d.printed();
    EXPECT_TRUE(d.entity(second)->isErased());
    EXPECT_TRUE(nbemu::modeler::isValidShape(*d.entity(first)));
    EXPECT_TRUE(sameExtents(d.extents(first), min, max));
  }
  Drawing d;
  AcDbObjectId first, second;
};

TEST_F(Booleans, UnionByNames) {
  d.eval("(command \"_.UNION\" a b \"\")");
  // Each box keeps three whole faces and three L-shaped ones, which makes the 12 counted below.
  expectOneSolid({0, 0, 0}, {15, 15, 15});
  // Two overlapping boxes united: the faces a user expects, split faces
  // merged again.
  EXPECT_EQ(d.subentityCount(first, AcDb::kFaceSubentType), 12);
}

// (0,2,2) lies on the x = 0 face of the first box and (15,12,12) on the x = 15 face of the second.
// Each point touches one box alone, so the picks are unambiguous.
TEST_F(Booleans, UnionByPickedPoints) {
  // A point on a face picks the solid, as a pick does.
  d.eval("(command \"_.UNION\" '(0 2 2) \"15,12,12\" \"\")");
  expectOneSolid({0, 0, 0}, {15, 15, 15});
}

TEST_F(Booleans, SubtractKeepsTheFirstName) {
  // The first empty string ends the solids to cut from, the second those to cut away.
  d.eval("(command \"_.SUBTRACT\" a \"\" b \"\")");
  expectOneSolid({0, 0, 0}, {10, 10, 10});
  // Three faces stay whole, three lose a corner, and the pocket adds three: 9.
  EXPECT_EQ(d.subentityCount(first, AcDb::kFaceSubentType), 9);
}

TEST_F(Booleans, Intersect) {
  d.eval("(command \"_.INTERSECT\" b a \"\")");
  // The first chosen keeps the result.
  std::swap(first, second);
  // After the swap first holds b's id, so the shared check expects b to survive and a to be
  // erased.
  expectOneSolid({5, 5, 5}, {10, 10, 10});
}

// Many solids in one command: the first takes the result of all of them,
// the others are erased, and the result is a sound solid.
TEST(DrawingCommands, BooleansWithManySolids) {
  // Boxes are created before pins, and the names are numbered across both lists: with one box and
  // five pins, the box is s0 and the pins are s1 to s5.
  struct Case {
    const char* name;
    std::vector<const char*> boxes;  // "_.BOX" corners, the first is the target
    std::vector<const char*> pins;   // cylinders: centre, radius, height
    const char* command;             // with the names s0, s1, ... in order
    AcGePoint3d min, max;
    int faces;  // 0: not counted
  };
  // The expected values follow from the overlaps. The three-box intersection starts at x =
  // max(0,5,8) = 8 and ends at 10. The pins run from z -1 to 3, right through plates 2 thick. In
  // the last case the two plates merge into one with 6 faces, and three hole walls make 9,
  // although one pin sits on the joint at x = 30.
  const Case cases[] = {
      {"union of three overlapping boxes",
       {"'(0 0 0) '(10 10 10)", "'(5 0 0) '(15 10 10)", "'(10 0 0) '(20 10 10)"},
       {},
       "(command \"_.UNION\" s0 s1 s2 \"\")",
       {0, 0, 0},
       {20, 10, 10},
       6},
      {"intersection of three boxes",
       {"'(0 0 0) '(10 10 10)", "'(5 5 5) '(15 15 15)", "'(8 0 0) '(18 10 10)"},
       {},
       "(command \"_.INTERSECT\" s0 s1 s2 \"\")",
       {8, 5, 5},
       {10, 10, 10},
       6},
      {"plate minus five pins, two of them overlapping",
       {"'(0 0 0) '(50 10 2)"},
       {"'(5 5 -1) 2 4", "'(15 5 -1) 2 4", "'(25 5 -1) 2 4", "'(35 5 -1) 2 4", "'(37 5 -1) 2 4"},
       "(command \"_.SUBTRACT\" s0 \"\" s1 s2 s3 s4 s5 \"\")",
       {0, 0, 0},
       {50, 10, 2},
       0},
      {"two plates united, minus three pins",
       {"'(0 0 0) '(30 10 2)", "'(30 0 0) '(60 10 2)"},
       {"'(5 5 -1) 2 4", "'(30 5 -1) 2 4", "'(55 5 -1) 2 4"},
       "(command \"_.SUBTRACT\" s0 s1 \"\" s2 s3 s4 \"\")",
       {0, 0, 0},
       {60, 10, 2},
       9},
  };
  for (const Case& c : cases) {
    Drawing d;
    for (const char* box : c.boxes) d.eval(std::string("(command \"_.BOX\" ") + box + ")");
    for (const char* pin : c.pins) d.eval(std::string("(command \"_.CYLINDER\" ") + pin + ")");
    // Taken before the command runs, since the erased solids are gone from the list afterwards.
    const std::vector<AcDbObjectId> solids = d.modelSpace();
    for (std::size_t i = 0; i < solids.size(); ++i) d.setName("s" + std::to_string(i), solids[i]);
    d.eval(c.command);
    ASSERT_EQ(d.modelSpace(), std::vector<AcDbObjectId>{solids[0]}) << c.name << d.printed();
    EXPECT_TRUE(nbemu::modeler::isValidShape(*d.entity(solids[0]))) << c.name;
    EXPECT_TRUE(sameExtents(d.extents(solids[0]), c.min, c.max)) << c.name;
    if (c.faces) {
      EXPECT_EQ(d.subentityCount(solids[0], AcDb::kFaceSubentType), c.faces) << c.name;
    }
  }
}

TEST(DrawingCommands, LineThroughThreePointsMakesTwoLines) {
  Drawing d;
  // Each point after the first ends a segment and starts the next. A point may be a list or a
  // string of coordinates.
  d.eval("(command \"_.LINE\" '(0 0 0) '(10 0 0) \"10,10,5\" \"\")");
  ASSERT_EQ(d.modelSpaceTypes(), (std::vector<std::string>{"LINE", "LINE"}));
  auto* a = AcDbLine::cast(d.entity(d.modelSpace()[0]));
  auto* b = AcDbLine::cast(d.entity(d.modelSpace()[1]));
  EXPECT_TRUE(a->startPoint().isEqualTo({0, 0, 0}));
  EXPECT_TRUE(a->endPoint().isEqualTo({10, 0, 0}));
  EXPECT_TRUE(b->startPoint().isEqualTo({10, 0, 0}));
  EXPECT_TRUE(b->endPoint().isEqualTo({10, 10, 5}));
}

TEST(DrawingCommands, EraseTakesNamesAndPicks) {
  Drawing d;
  // The boxes stand apart, so a point on one can't pick another.
  d.eval(
      "(command \"_.BOX\" '(0 0 0) '(1 1 1) \"_.BOX\" '(5 0 0) '(6 1 1)"
      " \"_.BOX\" '(10 0 0) '(11 1 1))");
  std::vector<AcDbObjectId> boxes = d.modelSpace();
  ASSERT_EQ(boxes.size(), 3u);
  d.setName("a", boxes[0]);
  // The variable a is given twice to show that choosing an entity again does no harm. The point
  // lies on the top face of the third box, so just the middle box is left.
  d.eval("(command \"_.ERASE\" a '(10.5 0.5 1) a \"\")");
  EXPECT_EQ(d.modelSpace(), std::vector<AcDbObjectId>{boxes[1]});
  // "_L" takes the newest entity, the line drawn just before, and must leave the older box alone.
  d.eval("(command \"_.LINE\" '(0 0 0) '(1 0 0) \"\" \"_.ERASE\" \"_L\" \"\")");
  EXPECT_EQ(d.modelSpace(), std::vector<AcDbObjectId>{boxes[1]});
  // With a line and the box present, "all" has to take both.
  d.eval("(command \"_.LINE\" '(0 0 0) '(1 0 0) \"\" \"_.ERASE\" \"all\" \"\")");
  EXPECT_TRUE(d.modelSpace().empty());
}

}  // namespace
