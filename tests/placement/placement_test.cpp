// nb_arx_select_placement on drawings built with the host's commands: the
// frame of two straight edges or one arc, the prompts, highlights and UCS on
// the way, the refusals, and the wall distance's choice of opposite face.
#include <cmath>
#include <string>

#include "tests/placement/placement_fixture.h"

namespace placementtest {
namespace {

const char* const kDistance1 = "Distance from Edge 1";
const char* const kDistance2 = "Distance from Edge 2";

class Plate : public PlacementTest {
 protected:
  void SetUp() override {
    plate = nbtest::addBox(host, {0, 0, 0}, {100, 50, 3}).solid;
    front = edgeThrough(host, plate, {50, 0, 3});
    left = edgeThrough(host, plate, {0, 25, 3});
    bottom = faceAt(host, plate, {50, 25, 0}, {0, 0, -1});
    ASSERT_NE(front.index, 0);
    ASSERT_NE(left.index, 0);
    ASSERT_NE(bottom, 0);
  }
  void TearDown() override { EXPECT_EQ(host.session().failures(), 0) << host.printed(); }

  // Picks the front and left edges of the top face, then the placement
  // point, then answers both distance prompts.
  std::optional<Placement> placeOnTop(const AcGePoint3d& q, const std::string& distance1,
                                      const std::string& distance2) {
    return placed(
        {at(front.middle()), at(left.middle()), at(q), typed(distance1), typed(distance2)});
  }

  AcDbObjectId plate;
  Edge front, left;
  int bottom = 0;
};

TEST_P(Plate, TwoEdgesOfTheTopFace) {
  std::optional<Placement> p = placeOnTop({10, 20, 3}, "", "");
  ASSERT_TRUE(p) << host.printed();
  EXPECT_EQ(p->items, r13() ? 18u : 19u);
  EXPECT_TRUE(near(p->origin, {10, 20, 3}));
  const AcGeVector3d x = (front.start - front.end).normal();
  EXPECT_TRUE(near(p->normal, {0, 0, 1}));
  EXPECT_TRUE(near(p->xAxis, x));
  EXPECT_TRUE(near(p->yAxis, x.crossProduct(AcGeVector3d(0, 0, 1))));
  EXPECT_NEAR(p->diagonal, std::sqrt(100.0 * 100 + 50 * 50 + 3 * 3), 1e-9);
  EXPECT_EQ(p->wall, 3.0);
  EXPECT_EQ(p->faceIndex, bottom);
  EXPECT_EQ(p->solid, plate);
  EXPECT_EQ(p->edgeMode, 0);
  EXPECT_EQ(p->radius, 0.0);
  EXPECT_EQ(p->startAngle, 0.0);
  EXPECT_EQ(p->endAngle, 0.0);
  EXPECT_TRUE(near(p->edgePoints[0], front.start));
  EXPECT_TRUE(near(p->edgePoints[1], front.end));
  EXPECT_TRUE(near(p->edgePoints[2], left.start));
  EXPECT_TRUE(near(p->edgePoints[3], left.end));
  EXPECT_NEAR(p->offset1, 20, 1e-9);
  EXPECT_NEAR(p->offset2, 10, 1e-9);
  if (!r13()) {
    EXPECT_EQ(p->containers, std::vector<AcDbObjectId>{plate});
  }
  EXPECT_NE(host.printed().find("\nDistance from Edge 1 <20.000000> :"), std::string::npos);
  EXPECT_NE(host.printed().find("\nDistance from Edge 2 <10.000000> :"), std::string::npos);

  // The three-point UCS stays: origin at the first edge's start, X along it,
  // the top face its XY plane.
  EXPECT_TRUE(near(ucs().toWorld(AcGePoint3d(0, 0, 0)), front.start));
  EXPECT_TRUE(near(ucs().toWorld(AcGeVector3d(1, 0, 0)), -x));
  EXPECT_TRUE(ucs().toWorld(AcGeVector3d(0, 0, 1)).isParallelTo({0, 0, 1}));

  // The first edge lit from its pick to the second; each edge during its
  // own distance prompt; nothing afterwards.
  EXPECT_EQ(litEdgesAt("Select Edge"), std::vector<int>{front.index});
  EXPECT_EQ(litEdgesAt("Select placement"), std::vector<int>{});
  EXPECT_EQ(litEdgesAt(kDistance1), std::vector<int>{front.index});
  EXPECT_EQ(litEdgesAt(kDistance2), std::vector<int>{left.index});
  EXPECT_TRUE(host.session().display().highlights().empty());
  // The newer host flushes the graphics around every highlight change.
  EXPECT_EQ(host.session().display().flushCount() > 0, !r13());
}

TEST_P(Plate, DistancesShiftTheEdgeLines) {
  struct Case {
    const char* what;
    AcGePoint3d q;
    const char *distance1, *distance2;
    AcGePoint3d origin;
    double offset1, offset2;
  };
  const Case cases[] = {
      {"Enter at both: the point itself", {10, 20, 3}, "", "", {10, 20, 3}, 20, 10},
      {"0 at both: the corner", {10, 20, 3}, "0", "0", {0, 0, 3}, 0, 0},
      {"5 from edge 1, towards the point", {10, 20, 3}, "5", "", {10, 5, 3}, 5, 10},
      {"-5 from edge 1: the other side", {10, 20, 3}, "-5", "", {10, -5, 3}, -5, 10},
      // On edge 1's line there is no direction to the point: edge 1 moves
      // along edge 2, away from its start as seen from edge 2's middle.
      {"on edge 1's line, 5 from it", {30, 0, 3}, "5", "", {30, 5, 3}, 5, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.eval("(command \"_.ucs\" \"_w\")");
    std::optional<Placement> p = placeOnTop(c.q, c.distance1, c.distance2);
    ASSERT_TRUE(p) << host.printed();
    EXPECT_TRUE(near(p->origin, c.origin));
    EXPECT_NEAR(p->offset1, c.offset1, 1e-9);
    EXPECT_NEAR(p->offset2, c.offset2, 1e-9);
    EXPECT_EQ(p->wall, 3.0);
  }
}

TEST_P(Plate, RefusedEdgePairs) {
  struct Case {
    const char* what;
    AcGePoint3d second;
    const char* message;
  };
  const Case cases[] = {
      {"parallel edges", {50, 50, 3}, "\nLines are parallell."},
      {"skew edges", {100, 25, 0}, "\nThe two lines does not lie in the same plane."},
      {"the same edge twice", {50, 0, 3}, "\nLines are parallell."},
      {"the same edge at another point", {20, 0, 3}, "\nLines are parallell."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.clearPrinted();
    EXPECT_EQ(nbemu::lisp::prin1(place({at(front.middle()), at(c.second)})), "nil");
    EXPECT_NE(host.printed().find(c.message), std::string::npos) << host.printed();
    EXPECT_EQ(unusedAnswers, 0u);
    EXPECT_TRUE(ucs().isWorld());
    EXPECT_TRUE(host.session().display().highlights().empty());
  }
}

TEST_P(Plate, EscAtEachPrompt) {
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    const char* message;
    bool ucsSet;
  };
  const Answer esc = typed("<Esc>");
  const Case cases[] = {
      {"first edge", {esc}, "\nUser said Quit", false},
      {"second edge", {at(front.middle()), esc}, "\nUser said Quit", false},
      {"placement point",
       {at(front.middle()), at(left.middle()), esc},
       "\nNo valid point selected.",
       true},
      {"distance 1",
       {at(front.middle()), at(left.middle()), at({10, 20, 3}), esc},
       "\nCancelled by the user.",
       true},
      {"distance 2",
       {at(front.middle()), at(left.middle()), at({10, 20, 3}), typed(""), esc},
       "\nCancelled by the user.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.clearPrinted();
    EXPECT_EQ(nbemu::lisp::prin1(place(c.answers)), "nil");
    EXPECT_NE(host.printed().find(c.message), std::string::npos) << host.printed();
    EXPECT_EQ(!ucs().isWorld(), c.ucsSet);
    EXPECT_TRUE(host.session().display().highlights().empty());
  }
}

TEST_P(Plate, PicksThatDoNotFitAreAskedAgain) {
  std::optional<Placement> p = placed({
      at({50, 25, 3}),     // inside the top face: no edge
      at(front.middle()),  //
      at({50, 25, 3}),     // no edge again
      at(left.middle()),   //
      at({10, 20, 3}),
      typed(""),
      typed(""),
  });
  ASSERT_TRUE(p) << host.printed();
  EXPECT_EQ(occurrences("\nNot a Line or Arc. Try again."), 1);
  EXPECT_EQ(occurrences("\nNot a line. Try again."), 1);
  EXPECT_EQ(occurrences("\nSelect Edge :"), 4);
  EXPECT_TRUE(near(p->origin, {10, 20, 3}));
}

TEST_P(Plate, SecondEdgeOnAnotherSolid) {
  AcDbObjectId other = nbtest::addBox(host, {0, 100, 0}, {10, 110, 10}).solid;
  ASSERT_NE(other, plate);
  std::optional<Placement> p = placed({at(front.middle()), at({5, 100, 10}), at(left.middle()),
                                       at({10, 20, 3}), typed(""), typed("")});
  ASSERT_TRUE(p) << host.printed();
  EXPECT_EQ(occurrences("\nSelect the second edge on the same solid."), 1);
  EXPECT_EQ(p->solid, plate);
}

TEST_P(Plate, PartTypeWithAndWithoutTheFlag) {
  name("part", plate);
  host.eval("(host-set-type-name part \"ADPART\")");
  // With 1, the first pick ends the call before any edge test.
  EXPECT_EQ(nbemu::lisp::prin1(place({at({50, 25, 3})}, "1")), "T");
  EXPECT_EQ(occurrences("Not a Line or Arc"), 0);
  // Without it, the part is a solid like any other.
  std::optional<Placement> p = placed({at({50, 25, 3}), at(front.middle()), at(left.middle()),
                                       at({10, 20, 3}), typed(""), typed("")});
  ASSERT_TRUE(p) << host.printed();
  EXPECT_EQ(occurrences("\nNot a Line or Arc. Try again."), 1);
  EXPECT_EQ(p->wall, 3.0);
  // 0 is no flag either.
  host.eval("(command \"_.ucs\" \"_w\")");
  EXPECT_TRUE(
      placed({at(front.middle()), at(left.middle()), at({10, 20, 3}), typed(""), typed("")}, "0"));
}

TEST_P(Plate, HostFailuresEndSoundly) {
  // Each host call of these names made to fail in turn, one call at a time:
  // the call ends with nil or the whole list, and leaves nothing open or
  // alive (the host's checks after the call count as failures).
  struct Fault {
    const char* name;
    int calls;  // more than one full placement makes
  };
  for (const Fault& fault : {Fault{"open", 20}, Fault{"ads_newrb", 4}, Fault{"ads_buildlist", 2},
                             Fault{"ads_command", 3}}) {
    for (int n = 1; n <= fault.calls; ++n) {
      SCOPED_TRACE(std::string(fault.name) + " #" + std::to_string(n));
      host.session().faults().clear();
      host.eval("(command \"_.ucs\" \"_w\")");
      host.session().faults().fail(fault.name, n);
      lisp::Value value =
          place({at(front.middle()), at(left.middle()), at({10, 20, 3}), typed(""), typed("")});
      std::optional<Placement> p = placementOf(value);
      EXPECT_TRUE(value.isNil() || (p && p->wall == 3.0)) << nbemu::lisp::prin1(value);
      host.session().display().clearHighlights();
    }
  }
  host.session().faults().clear();
  EXPECT_NE(host.printed().find("\nARX: Can't open entity for Read."), std::string::npos);
  EXPECT_NE(host.printed().find("\nARX: Out of memory."), std::string::npos);
}

// A plate with a half-round notch at its right end: the notch's top edge is
// an arc.
class NotchedPlate : public PlacementTest {
 protected:
  void SetUp() override {
    host.eval("(command \"_.BOX\" '(0 0 0) '(100 50 3))");
    plate = lastEntity();
    name("plate", plate);
    host.eval("(command \"_.CYLINDER\" '(100 25 -1) 10 5)");
    host.eval("(command \"_.SUBTRACT\" plate \"\" (entlast) \"\")");
    OwnedEntity arc =
        subentity(host, plate, AcDb::kEdgeSubentType, edgeThrough(host, plate, {90, 25, 3}).index);
    ASSERT_TRUE(arc && AcDbArc::cast(arc.get())) << host.printed();
    notch.reset(AcDbArc::cast(arc.release()));
  }
  void TearDown() override { EXPECT_EQ(host.session().failures(), 0) << host.printed(); }
  AcDbObjectId plate;
  std::unique_ptr<AcDbArc> notch;
};

TEST_P(NotchedPlate, ArcEdge) {
  std::optional<Placement> p = placed({at({90, 25, 3})});
  ASSERT_TRUE(p) << host.printed();
  EXPECT_EQ(occurrences("Select Edge"), 1);
  AcGePoint3d end;
  notch->getEndPoint(end);
  EXPECT_EQ(p->edgeMode, 1);
  EXPECT_TRUE(near(p->origin, {100, 25, 3}));
  EXPECT_TRUE(near(p->xAxis, (AcGePoint3d(100, 25, 3) - end).normal()));
  EXPECT_TRUE(near(p->normal, {0, 0, 1}));
  EXPECT_TRUE(near(p->yAxis, p->xAxis.crossProduct(p->normal)));
  EXPECT_DOUBLE_EQ(p->radius, 10);
  EXPECT_EQ(p->startAngle, notch->startAngle());
  EXPECT_EQ(p->endAngle, notch->endAngle());
  EXPECT_TRUE(near(p->edgePoints[0], r13() ? AcGePoint3d() : end));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(near(p->edgePoints[i], {}));
  EXPECT_EQ(p->offset1, 0.0);
  EXPECT_EQ(p->offset2, 0.0);
  EXPECT_EQ(p->wall, 3.0);
  EXPECT_EQ(p->faceIndex, faceAt(host, plate, {50, 25, 0}, {0, 0, -1}));
  EXPECT_TRUE(ucs().isWorld());
  EXPECT_TRUE(host.session().display().highlights().empty());
}

TEST_P(NotchedPlate, ArcAsSecondEdgeIsRefused) {
  std::optional<Placement> p = placed(
      {at({50, 0, 3}), at({90, 25, 3}), at({0, 25, 3}), at({10, 20, 3}), typed(""), typed("")});
  ASSERT_TRUE(p) << host.printed();
  EXPECT_EQ(occurrences("\nNot a line. Try again."), 1);
  EXPECT_EQ(p->edgeMode, 0);
  EXPECT_TRUE(near(p->origin, {10, 20, 3}));
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, Plate, nbtest::bothBuilds(), nbtest::BuildParamName());
INSTANTIATE_TEST_SUITE_P(BothBuilds, NotchedPlate, nbtest::bothBuilds(), nbtest::BuildParamName());

}  // namespace
}  // namespace placementtest
