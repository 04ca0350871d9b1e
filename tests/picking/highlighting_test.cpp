// nb_arx_highlight and nb_arx_unhighlight through the loaded module: the
// whole entity lit and put out again, and the arguments that name nothing.
#include "tests/picking/picking_fixture.h"

namespace pickingtest {
namespace {

const AcGePoint3d kCorner(0, 0, 0), kOpposite(10, 20, 5);

class HighlightingTest : public PickingTest {
 protected:
  // Exactly the whole of id is lit.
  ::testing::AssertionResult litWhole(AcDbObjectId id) {
    const auto& lit = display().highlights();
    if (lit.size() == 1 && lit[0].entity == id && lit[0].path == kNullSubent)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << lit.size() << " highlights";
  }
  void expectOnAndOff(AcDbObjectId id) {
    name("it", id);
    EXPECT_EQ(host.prin1("(nb_arx_highlight it)"), "nil");
    EXPECT_TRUE(litWhole(id)) << "it stays lit after the call";
    EXPECT_EQ(host.prin1("(nb_arx_unhighlight it)"), "nil");
    EXPECT_TRUE(display().highlights().empty()) << "drawn as before";
    EXPECT_EQ(host.printed().find("ARX"), std::string::npos) << host.printed();
    EXPECT_EQ(host.session().failures(), 0) << host.printed();
  }
};

TEST_P(HighlightingTest, HighlightThenUnhighlightLeavesTheEntityAsItWas) {
  expectOnAndOff(nbtest::addBox(host, kCorner, kOpposite).solid);
}

TEST_P(HighlightingTest, ABlockReferenceIsLitAsAWhole) {
  expectOnAndOff(nbtest::boxInOneBlock(host, kCorner, kOpposite).containers[0]);
}

TEST_P(HighlightingTest, ARealModelIsLitAsAWhole) {
  expectOnAndOff(importModel("small-cover-1mm.step"));
}

TEST_P(HighlightingTest, WhatNamesNoEntityChangesNothing) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  host.eval("(nb_arx_highlight box)");
  host.clearPrinted();
  for (const char* call : {"(nb_arx_highlight)", "(nb_arx_unhighlight)", "(nb_arx_highlight nil)",
                           "(nb_arx_unhighlight 5)", "(nb_arx_unhighlight \"box\")",
                           "(nb_arx_unhighlight (list box))"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(host.prin1(call), "nil");
    EXPECT_TRUE(litWhole(box.solid));
  }
  EXPECT_EQ(host.printed(), "");
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_P(HighlightingTest, AnEntityThatCannotBeOpenedIsReported) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  for (const char* call : {"(nb_arx_highlight box)", "(nb_arx_unhighlight box)"}) {
    SCOPED_TRACE(call);
    host.clearPrinted();
    host.session().faults().fail("open", 1);
    EXPECT_EQ(host.prin1(call), "nil");
    EXPECT_EQ(host.printed(), "\nARX: Can't open entity for Read.");
    EXPECT_TRUE(display().highlights().empty());
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, HighlightingTest, nbtest::bothBuilds(),
                         nbtest::BuildParamName());

}  // namespace
}  // namespace pickingtest
