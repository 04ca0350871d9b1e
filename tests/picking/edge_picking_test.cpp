// nb_arx_select_edge through the loaded module: a straight edge's end
// points, the picks that give no straight edge, block references, a real
// model.
#include "tests/picking/picking_fixture.h"

#include <cmath>

namespace pickingtest {
namespace {

const AcGePoint3d kCorner(0, 0, 0), kOpposite(10, 20, 5);
const AcGePoint3d kFrontTopEdge(5, 0, 5);  // on the edge of the front and top faces
const AcGePoint3d kTopMiddle(5, 10, 5);    // inside the top face

class EdgePickingTest : public PickingTest {
 protected:
  // The end points of the solid's edge through point, start first.
  std::vector<AcGePoint3d> edgeEnds(AcDbObjectId solid, const AcGePoint3d& point) {
    OwnedEntity edge =
        subentity(host, solid, AcDb::kEdgeSubentType, edgeThrough(host, solid, point));
    const AcDbLine* line = AcDbLine::cast(edge.get());
    EXPECT_TRUE(line) << "a straight edge";
    if (!line) return {};
    return {line->startPoint(), line->endPoint()};
  }
  lisp::Value pickEdge(const std::string& answer) {
    host.session().input().queueLine(answer);
    return host.eval("(nb_arx_select_edge)");
  }
  // A pick on the edge of a box inside block references.
  void expectNestedPick(const nbtest::PlacedSolid& placed) {
    host.clearPrinted();
    lisp::Value value = pickEdge(nbtest::pointText(placed.transform * kFrontTopEdge));
    if (r13()) {
      // The older host picks the outermost reference, which has no edge there.
      EXPECT_TRUE(value.isNil());
      EXPECT_EQ(occurrences("\nNo straight edge selected."), 1) << host.printed();
    } else {
      EXPECT_TRUE(samePoints(pointsOf(value), edgeEnds(placed.solid, kFrontTopEdge)));
    }
    expectCleanEnd();
  }
  void expectCleanEnd() {
    EXPECT_TRUE(display().highlights().empty());
    EXPECT_EQ(display().flushCount(), 0);
    EXPECT_EQ(host.session().failures(), 0) << host.printed();
  }
};

TEST_P(EdgePickingTest, AStraightEdgeGivesItsEndPointsStartFirst) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  lisp::Value value = pickEdge(nbtest::pointText(kFrontTopEdge));
  EXPECT_TRUE(samePoints(pointsOf(value), edgeEnds(box.solid, kFrontTopEdge)));
  EXPECT_EQ(occurrences("\nSelect Edge :"), 1);
  expectCleanEnd();
}

struct NoEdgeCase {
  const char* what;
  std::string answer;
  const char* message;
  bool wireframe = false;
};

TEST_P(EdgePickingTest, PicksThatGiveNoStraightEdge) {
  nbtest::addBox(host, kCorner, kOpposite);
  // A box with a quarter cylinder cut out of one corner: an arc edge on top.
  host.eval("(command \"_.BOX\" '(30 0 0) '(50 20 5))");
  host.eval("(setq notched (entlast))");
  host.eval("(command \"_.CYLINDER\" '(30 0 -1) 5 7)");
  host.eval("(command \"_.SUBTRACT\" notched \"\" (entlast) \"\")");
  const AcGePoint3d onArc(30 + 5 * std::cos(M_PI / 4), 5 * std::sin(M_PI / 4), 5);
  // A cylinder seen as a wireframe: inside its side a pick meets an isoline.
  host.eval("(command \"_.CYLINDER\" '(80 10 0) 5 5)");
  const AcGePoint3d onSide(80, 15, 2.5);

  const NoEdgeCase cases[] = {
      {"an arc edge", nbtest::pointText(onArc), "\nNo straight edge selected."},
      {"inside a face", nbtest::pointText(kTopMiddle), "\nNo straight edge selected."},
      {"an isoline", nbtest::pointText(onSide), "\nInvalid Edge (probably a ISO-line).",
       /*wireframe=*/true},
      {"Esc", "<Esc>", "\nUser said Quit\nNothing selected."},
      {"nothing there: no second attempt", "500,500,500", "\nNothing selected."},
  };
  for (const NoEdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    host.eval(c.wireframe ? "(host-setting \"wireframe\" T)" : "(host-setting \"wireframe\" nil)");
    host.clearPrinted();
    EXPECT_TRUE(pickEdge(c.answer).isNil());
    EXPECT_EQ(occurrences(c.message), 1) << host.printed();
    EXPECT_EQ(occurrences("\nSelect Edge :"), 1);
    expectCleanEnd();
  }
}

TEST_P(EdgePickingTest, InOneBlockReferenceThePointsStayInTheBlocksCoordinates) {
  expectNestedPick(nbtest::boxInOneBlock(host, kCorner, kOpposite));
}

TEST_P(EdgePickingTest, TwoBlockReferencesDeepThePointsStayInTheBlocksCoordinates) {
  expectNestedPick(nbtest::boxInTwoBlocks(host, kCorner, kOpposite));
}

TEST_P(EdgePickingTest, AStraightEdgeOfARealBentCover) {
  AcDbObjectId cover = importModel("small-cover-1mm.step");
  int edgeIndex = firstLongLine(host, cover, 3.0);
  ASSERT_GT(edgeIndex, 0);
  OwnedEntity edge = subentity(host, cover, AcDb::kEdgeSubentType, edgeIndex);
  const AcDbLine& line = *AcDbLine::cast(edge.get());
  lisp::Value value = pickEdge(nbtest::pointText(middle(line)));
  EXPECT_TRUE(samePoints(pointsOf(value), {line.startPoint(), line.endPoint()}));
  expectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, EdgePickingTest, nbtest::bothBuilds(),
                         nbtest::BuildParamName());

}  // namespace
}  // namespace pickingtest
