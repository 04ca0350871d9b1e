// classifyEdgeAtMarker, linked in directly: what kind of edge the host
// gives at the GS marker of a pick, and the paths it hands over.
#include <cmath>

#include "host/ads.h"
#include "picking/edge_kind.h"
#include "tests/picking/picking_fixture.h"

namespace pickingtest {
namespace {

struct KindCase {
  const char* what;
  const char* entity;  // the LISP variable naming it
  AcGePoint3d point;   // picked there (unused with a fixed marker)
  int fixedMarker;     // 0: the marker of the pick at point
  int kind;
  bool paths;  // the host hands over paths
};

class EdgeKindTest : public ::testing::Test {
 protected:
  // The module's parts are linked into this test: no module is loaded.
  HostSession host{Build::kR14, /*load=*/false};

  void SetUp() override {
    host.eval("(command \"_.BOX\" '(0 0 0) '(10 20 5)) (setq box (entlast))");
    // A quarter cylinder cut out of a corner leaves an arc edge on top.
    host.eval("(command \"_.BOX\" '(30 0 0) '(50 20 5)) (setq notched (entlast))");
    host.eval("(command \"_.CYLINDER\" '(30 0 -1) 5 7)");
    host.eval("(command \"_.SUBTRACT\" notched \"\" (entlast) \"\")");
    host.eval("(command \"_.CYLINDER\" '(80 10 0) 5 5) (setq cylinder (entlast))");
    host.eval("(command \"_.LINE\" '(0 40 0) '(10 40 0) \"\") (setq line (entlast))");
  }
};

TEST_F(EdgeKindTest, TellsTheKindOfEdgeAtAMarker) {
  const KindCase cases[] = {
      {"a straight edge of a box", "box", AcGePoint3d(5, 0, 5), 0, nb::kEdgeStraight, true},
      {"an arc edge", "notched",
       AcGePoint3d(30 + 5 * std::cos(M_PI / 4), 5 * std::sin(M_PI / 4), 5), 0, nb::kEdgeArc, true},
      {"a full circle is no arc", "cylinder", AcGePoint3d(85, 10, 0), 0, nb::kEdgeOther, true},
      {"a line's own edge", "line", AcGePoint3d(5, 40, 0), 0, nb::kEdgeStraight, true},
      {"a face marker has no edge", "box", AcGePoint3d(5, 10, 5), 0, nb::kEdgeOther, false},
      {"a marker below 1", "box", AcGePoint3d(), -1, nb::kEdgeOther, false},
      {"a marker past the last", "box", AcGePoint3d(), 1000, nb::kEdgeOther, false},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    int marker = c.fixedMarker ? c.fixedMarker : markerAt(host, c.point);
    AcDbObjectId id = idOf(host.eval(c.entity));
    int kind = -1;
    std::vector<AcDbFullSubentPath> handed;
    bool throughPoint = false;
    host.session().applications().callDirect([&] {
      AcDbEntity* entity = nullptr;
      ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
      AcDbFullSubentPath* paths = nullptr;
      kind = nb::classifyEdgeAtMarker(entity, marker, paths);
      if (paths) {
        handed.push_back(paths[0]);
        // The first path is the edge that was tested: the one picked.
        OwnedEntity edge(entity->subentPtr(paths[0]));
        AcGePoint3d closest;
        const AcDbCurve* curve = AcDbCurve::cast(edge.get());
        throughPoint = curve && curve->getClosestPointTo(c.point, closest) == Acad::eOk &&
                       closest.distanceTo(c.point) < 1e-9;
      }
      delete[] paths;
      entity->close();
    });
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(!handed.empty(), c.paths);
    if (!handed.empty()) {
      EXPECT_EQ(handed[0].subentId().type(), AcDb::kEdgeSubentType);
      EXPECT_TRUE(throughPoint);
    }
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

}  // namespace
}  // namespace pickingtest
