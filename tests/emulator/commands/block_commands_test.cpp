// -BLOCK and -INSERT: entities leave model space for a block, references
// place it with a transform, and blocks nest.
#include <gtest/gtest.h>

#include "emulator/picking/scene_pick.h"
#include "host/ads.h"
#include "tests/emulator/commands/commands_drawing.h"

namespace {

using cmdtest::Drawing;
using cmdtest::sameExtents;

AcGeMatrix3d blockTransformOf(const Drawing& d, AcDbObjectId id) {
  auto* reference = AcDbBlockReference::cast(d.entity(id));
  return reference ? reference->blockTransform() : AcGeMatrix3d();
}

TEST(BlockCommands, BlockThenInsertWithATransform) {
  Drawing d;
  d.eval("(command \"_.BOX\" '(0 0 0) '(10 20 30))");
  AcDbObjectId box = d.modelSpace()[0];
  d.setName("box", box);
  d.eval("(command \"_.-BLOCK\" \"Part\" '(5 5 0) box \"\")");
  EXPECT_TRUE(d.modelSpace().empty()) << d.printed();
  ASSERT_EQ(d.blockEntities("PART"), std::vector<AcDbObjectId>{box});
  // The base point is the block's origin.
  EXPECT_TRUE(sameExtents(d.extents(box), {-5, -5, 0}, {5, 15, 30}));

  d.eval("(command \"_.-INSERT\" \"part\" '(100 0 0) 2 3 90)");
  ASSERT_EQ(d.modelSpaceTypes(), std::vector<std::string>{"INSERT"});
  AcGeMatrix3d m = blockTransformOf(d, d.modelSpace()[0]);
  // Scaled (2, 3, 2), turned a quarter about z, moved to (100,0,0).
  EXPECT_TRUE((m * AcGePoint3d(-5, -5, 0)).isEqualTo({115, -10, 0}));
  EXPECT_TRUE((m * AcGePoint3d(5, 15, 30)).isEqualTo({55, 10, 60}));

  // Enter takes the defaults: scale 1, the y scale as x, no rotation.
  d.eval("(command \"_.-INSERT\" \"PART\" '(0 0 0) \"\" \"\" \"\")");
  ASSERT_EQ(d.modelSpace().size(), 2u);
  EXPECT_TRUE(blockTransformOf(d, d.modelSpace()[1]).isEqualTo(AcGeMatrix3d::kIdentity));
}

TEST(BlockCommands, BlocksNestTwoDeep) {
  Drawing d;
  d.eval("(command \"_.BOX\" '(0 0 0) '(10 10 10))");
  AcDbObjectId box = d.modelSpace()[0];
  d.eval(
      "(command \"_.-BLOCK\" \"INNER\" '(0 0 0) '(5 5 10) \"\""
      " \"_.-INSERT\" \"INNER\" '(20 0 0) 1 1 0)");
  AcDbObjectId inner = d.modelSpace().at(0);
  d.eval(
      "(command \"_.-BLOCK\" \"OUTER\" '(0 0 0) '(25 5 10) \"\""
      " \"_.-INSERT\" \"OUTER\" '(0 100 0) 1 1 90)");
  ASSERT_EQ(d.modelSpaceTypes(), std::vector<std::string>{"INSERT"}) << d.printed();
  AcDbObjectId outer = d.modelSpace()[0];
  EXPECT_EQ(d.blockEntities("OUTER"), std::vector<AcDbObjectId>{inner});

  // The box's top face middle, (5,5,10) in the block, lies at (20+5, 5, 10)
  // in OUTER and, turned a quarter, at (-5, 125, 10) in the world.
  auto pick = nbemu::pickScene(d.session, {-5, 125, 10});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->innermost, box);
  EXPECT_EQ(pick->topLevel, outer);
  EXPECT_EQ(pick->containers, (std::vector<AcDbObjectId>{inner, outer}));
}

TEST(BlockCommands, TakenAndBadNamesChangeNothing) {
  Drawing d;
  d.eval(
      "(command \"_.BOX\" '(0 0 0) '(1 1 1) \"_.-BLOCK\" \"B\" '(0 0 0) '(1 0.5 0.5) \"\""
      " \"_.BOX\" '(0 0 0) '(2 2 2))");
  d.setName("box", d.modelSpace().at(0));
  const std::string before = d.snapshot({"B"});
  struct Case {
    const char* lisp;
    const char* says;
  } cases[] = {
      {"(command \"_.-BLOCK\" \"b\" '(0 0 0) box \"\")", "\nBlock \"b\" already exists."},
      {"(command \"_.-BLOCK\" \"A*B\" '(0 0 0) box \"\")", "\nInvalid block name \"A*B\"."},
      {"(command \"_.-BLOCK\" \"C\" '(0 0 0) \"\")", "\nNo objects selected."},
      {"(command \"_.-INSERT\" \"*MODEL_SPACE\" '(0 0 0) 1 1 0)",
       "\nBlock \"*MODEL_SPACE\" not found."},
      {"(command \"_.-INSERT\" \"B\" '(0 0 0) 0 1 0)", "Value must be nonzero."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lisp);
    d.session.transcript().clear();
    d.eval(c.lisp);
    EXPECT_NE(d.printed().find(c.says), std::string::npos) << d.printed();
    EXPECT_EQ(d.snapshot({"B", "C"}), before);
  }
}

}  // namespace
