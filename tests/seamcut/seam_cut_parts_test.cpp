// The seam cut's parts, linked in from each build's objects and run as the
// host runs an external call: the curved-face selection, the copy, the
// wedge cut, the wedge's lines at a point and the choice of the seam line.
#include <algorithm>
#include <cmath>

#include "emulator/modeler/modeler.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"
#include "seamcut/curved_face_selection.h"
#include "seamcut/seam_cut_steps.h"
#include "seamcut/solid_editing.h"
#include "tests/seamcut/seam_cut_fixture.h"

namespace seamtest {
namespace {

#if defined(NB_R13)
constexpr Build kBuild = Build::kR13;
#else
constexpr Build kBuild = Build::kR14;
#endif

class SeamCutPartsTest : public testing::Test {
 protected:
  // The module's parts are linked in: no module is loaded.
  SeamCutHost cut{kBuild};
  HostSession& host = cut.host;

  template <typename Body>
  lisp::Value call(Body body) {
    return host.session().applications().callDirect(body);
  }

  int copy(AcDbObjectId id, AcDbObjectId& newId, const AcGeMatrix3d* transform) {
    int status = 0;
    call([&] {
#if defined(NB_R13)
      (void)transform;
      status = nb::copySolidToModelSpace(id, newId);
#else
      status = nb::copySolidToModelSpace(id, newId, transform != nullptr,
                                         transform ? *transform : AcGeMatrix3d::kIdentity);
#endif
    });
    return status;
  }

  std::vector<AcGePoint3d> lineEnds(AcDbObjectId id) {
    const auto* line = AcDbLine::cast(host.session().database().peekEntity(id));
    if (!line) return {};
    return {line->startPoint(), line->endPoint()};
  }
};

TEST_F(SeamCutPartsTest, ACopyOfASolidIsExactOrMovedByTheTransform) {
  const AcDbObjectId tube = cut.addTube();
  const auto faces = cut.faces(tube);
  AcDbObjectId copyId;
  ASSERT_EQ(copy(tube, copyId, nullptr), RTNORM) << host.printed();
  ASSERT_FALSE(copyId.isNull());
  EXPECT_NE(copyId, tube);
  expectSameFaces(faces, cut.faces(copyId));
  expectSameFaces(faces, cut.faces(tube));
#if !defined(NB_R13)
  const AcGeMatrix3d moved = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 100));
  AcDbObjectId movedId;
  ASSERT_EQ(copy(tube, movedId, &moved), RTNORM);
  AcDbExtents e = nbtest::extents(host, movedId);
  EXPECT_NEAR(e.minPoint().z, 100, 1e-7);
  EXPECT_NEAR(e.maxPoint().z, 100 + kTubeLength, 1e-7);
#endif
  EXPECT_EQ(cut.modelSpace().size(), kBuild == Build::kR13 ? 2u : 3u);
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(SeamCutPartsTest, WhatIsNoSolidGivesItsFirstPieceOnly) {
  // A block of two boxes, inserted moved: its first box, placed.
  host.eval(R"((command "_.BOX" '(0 0 0) '(1 1 1) "_.BOX" '(5 0 0) '(6 1 1)))");
  host.eval(R"((command "_.-BLOCK" "TWO" '(0 0 0) "All" ""))");
  host.eval(R"((command "_.-INSERT" "TWO" '(100 0 0) 1 1 0))");
  const AcDbObjectId reference = cut.last();
  AcDbObjectId piece;
  ASSERT_EQ(copy(reference, piece, nullptr), RTNORM) << host.printed();
  ASSERT_EQ(cut.modelSpace(), (std::vector<AcDbObjectId>{reference, piece}));
  EXPECT_EQ(nbtest::typeName(host, piece), "3DSOLID");
  AcDbExtents e = nbtest::extents(host, piece);
  EXPECT_TRUE(e.minPoint().isEqualTo({100, 0, 0}) && e.maxPoint().isEqualTo({101, 1, 1}));

  // A line explodes into nothing.
  host.eval(R"((command "_.LINE" '(0 0 0) '(1 0 0) ""))");
  host.clearPrinted();
  AcDbObjectId none;
  EXPECT_EQ(copy(cut.last(), none, nullptr), RTERROR);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(host.printed(), "\nARX: Can't explode solid.");
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(SeamCutPartsTest, ACopyOfWhatCannotBeOpenedIsNil) {
  const AcDbObjectId tube = cut.addTube();
  host.session().faults().fail("open", 1);
  AcDbObjectId copyId;
  int status = 0;
  lisp::Value value = call([&] {
    ads_rett();
#if defined(NB_R13)
    status = nb::copySolidToModelSpace(tube, copyId);
#else
    status = nb::copySolidToModelSpace(tube, copyId, false, AcGeMatrix3d::kIdentity);
#endif
  });
  EXPECT_EQ(status, RTERROR);
  EXPECT_TRUE(value.isNil());
  EXPECT_NE(host.printed().find("\nARX: Can't open solid for Read."), std::string::npos);
  EXPECT_EQ(cut.modelSpace().size(), 1u);
}

struct WedgeRun {
  int status = 0;
  AcDbObjectId wedge;
  lisp::Value value;
};

class WedgeCutTest : public SeamCutPartsTest {
 protected:
  WedgeRun cutWedge(AcDbObjectId solid, const AcGePoint3d& a, const AcGePoint3d& e,
                    const AcGePoint3d& p) {
    WedgeRun run;
    run.value = call([&] {
      ads_rett();  // so that a nil set by the cut shows
      run.status = nb::cutWedge(solid, run.wedge, a, e, p);
    });
    return run;
  }
};

TEST_F(WedgeCutTest, AWedgeOpensTheSolidAndJoinsModelSpaceWithTheEmptiedRemainder) {
  const AcDbObjectId tube = cut.addTube();
  WedgeRun run = cutWedge(tube, {0, 0, 0}, {kTubeOuter, 0, kTubeLength}, {0, 0, 1});
  ASSERT_EQ(run.status, RTNORM) << host.printed();
  const auto all = cut.modelSpace();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], tube);
  EXPECT_EQ(all[1], run.wedge);
  const auto* remainder = AcDb3dSolid::cast(host.session().database().peekEntity(all[2]));
  ASSERT_TRUE(remainder);
  EXPECT_TRUE(remainder->isNull());
  for (AcDbObjectId id : {tube, run.wedge}) {
    const AcDbEntity* solid = host.session().database().peekEntity(id);
    EXPECT_TRUE(nbemu::modeler::isValidShape(*solid));
  }
  // The wedge lies at the cut point, on the side the turned plane went.
  AcDbExtents wedge = nbtest::extents(host, run.wedge);
  EXPECT_NEAR(wedge.maxPoint().y, 0, 1e-6);
  EXPECT_NEAR(wedge.minPoint().y, -kTubeOuter * std::sin(nb::kWedgeAngle), 1e-6);
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(WedgeCutTest, AnEntityThatIsNoSolidIsLeftAsItWas) {
  host.eval(R"((command "_.LINE" '(0 0 0) '(1 0 0) ""))");
  const AcDbObjectId line = cut.last();
  host.clearPrinted();
  WedgeRun run = cutWedge(line, {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  EXPECT_EQ(run.status, RTERROR);
  EXPECT_EQ(host.printed(), "AutoCAD database has changed. Object no longer a 3D-solid.");
  EXPECT_EQ(cut.modelSpace(), std::vector<AcDbObjectId>{line});
  EXPECT_EQ(lineEnds(line), (std::vector<AcGePoint3d>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(WedgeCutTest, ASecondSliceThatLeavesNoRemainderEndsAsAFailedUnion) {
  // The negative side of the first plane (y = 0) is a sliver thinner than
  // the wedge everywhere: the turned plane leaves all of it in the wedge.
  host.eval(R"((command "_.BOX" '(1 -0.0001 0) '(10 10 10)))");
  const AcDbObjectId box = cut.last();
  host.clearPrinted();
  WedgeRun run = cutWedge(box, {0, 0, 0}, {5, 0, 10}, {0, 0, 1});
  EXPECT_EQ(run.status, RTERROR);
  EXPECT_TRUE(run.wedge.isNull());
  const auto& alerts = host.session().transcript().alerts();
  ASSERT_EQ(alerts.size(), 1u) << host.printed();
  EXPECT_NE(alerts[0].find(cut.prompt(275)), std::string::npos);
  EXPECT_TRUE(cut.modelSpace().empty()) << "the solid and the half are erased";
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(WedgeCutTest, AFirstSliceThatMissesEndsAsAFailedSlice) {
  host.eval(R"((command "_.BOX" '(1 1 0) '(10 10 10)))");
  const AcDbObjectId box = cut.last();
  WedgeRun run = cutWedge(box, {0, 0, 0}, {5, 0, 10}, {0, 0, 1});  // the plane y = 0
  EXPECT_EQ(run.status, RTERROR);
  const auto& alerts = host.session().transcript().alerts();
  ASSERT_EQ(alerts.size(), 1u) << host.printed();
  EXPECT_NE(alerts[0].find(cut.prompt(276)), std::string::npos);
  EXPECT_TRUE(cut.modelSpace().empty());
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

struct LinesCase {
  const char* name;
  AcGePoint3d point;
  std::size_t lines;
};

TEST_F(SeamCutPartsTest, OnlyStraightEdgesEndingAtThePointBecomeLines) {
  const AcDbObjectId bracket = cut.addLBracket();
  const std::vector<LinesCase> cases = {
      // Where the bend meets the upright plate at the top: the tangent
      // line and the plate's top edge; the bend's top arc is left out.
      {"bend end", {0, kBendOuter, kBracketHeight}, 2},
      {"plate corner", {-30, 2, 0}, 3},
      {"no edge end", {-15, 3, 10}, 0},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = cut.modelSpace();
    AcDbObjectIdArray lines;
    int status = 0;
    call([&] { status = nb::addEdgeLinesAtPoint(bracket, c.point, lines); });
    EXPECT_EQ(status, RTNORM);
    ASSERT_EQ(static_cast<std::size_t>(lines.length()), c.lines);
    EXPECT_EQ(cut.modelSpace().size(), before.size() + c.lines);
    for (int i = 0; i < lines.length(); ++i) {
      std::vector<AcGePoint3d> ends = lineEnds(lines[i]);
      ASSERT_EQ(ends.size(), 2u);
      EXPECT_TRUE(ends[0].isEqualTo(c.point) || ends[1].isEqualTo(c.point));
    }
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(SeamCutPartsTest, TheSeamLineIsTheMostNearlyParallelEitherWayRound) {
  host.eval(R"((command "_.LINE" '(0 0 0) '(5 0 1) ""))");
  const AcDbObjectId across = cut.last();
  host.eval(R"((command "_.LINE" '(0 0 10) '(0 0.01 0) ""))");
  const AcDbObjectId along = cut.last();
  for (const AcGeVector3d& axis : {AcGeVector3d(0, 0, 1), AcGeVector3d(0, 0, -3)}) {
    for (bool reversed : {false, true}) {
      AcDbObjectIdArray lines;
      lines.append(reversed ? along : across);
      lines.append(reversed ? across : along);
      AcDbObjectId seam;
      AcGePoint3d start, end;
      bool ok = false;
      call([&] { ok = nb::chooseSeamLine(lines, axis, seam, start, end); });
      ASSERT_TRUE(ok);
      EXPECT_EQ(seam, along);
      EXPECT_TRUE(start.isEqualTo({0, 0, 10}));
      EXPECT_TRUE(end.isEqualTo({0, 0.01, 0}));
    }
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

// ---- The curved-face selection ---------------------------------------------------

struct Selected {
  int result = -1;
  nb::CurvedFaceSelection selection;
  lisp::Value value;
  AcDbExtents faceExtents;
};

class CurvedFaceSelectionTest : public SeamCutPartsTest {
 protected:
  Selected select(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) host.session().input().queueLine(a);
    Selected s;
    s.value = call([&] {
      s.result = nb::selectCurvedFace(s.selection);
      if (s.selection.face) s.selection.face->getGeomExtents(s.faceExtents);
      s.selection.face.reset();  // made outside the drawing: deleted in the call
    });
    return s;
  }
};

struct SteppingCase {
  const char* name;
  std::vector<std::string> answers;  // after the pick
  int questions;
  bool firstFace;  // of the paths at the edge, in face order
};

TEST_F(CurvedFaceSelectionTest, StepsThroughTheCurvedFacesAtAnEdgeUntilOneIsAccepted) {
  const AcDbObjectId solid = cut.addTwoCylinders();
  // The faces at the edge come in face order: the first cylinder's axis.
  const auto cylinders = cut.cylinders(solid);
  ASSERT_EQ(cylinders.size(), 2u);
  const double firstAxisX = cylinders[0].axisPoint.x;
  const std::vector<SteppingCase> cases = {
      {"accept the first", {""}, 1, true},
      {"next, then accept", {"n", "x"}, 2, false},
      {"round again", {"N", "n", ""}, 3, true},
  };
  for (const SteppingCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.clearPrinted();
    std::vector<std::string> answers = {"4,3,5"};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    Selected s = select(answers);
    ASSERT_EQ(s.result, nb::kCurvedFaceChosen) << host.printed();
    std::size_t asked = 0;
    const std::string question = "\n" + cut.prompt(271);
    for (std::size_t at = host.printed().find(question); at != std::string::npos;
         at = host.printed().find(question, at + 1))
      ++asked;
    EXPECT_EQ(asked, static_cast<std::size_t>(c.questions));
    // The two cylinders: radius 5 about x 0 and about x 8.
    const double centre = (s.faceExtents.minPoint().x + s.faceExtents.maxPoint().x) / 2;
    const bool nearFirst = std::abs(centre - firstAxisX) < std::abs(centre - (8 - firstAxisX));
    EXPECT_EQ(nearFirst, c.firstFace) << centre;
    EXPECT_TRUE(host.session().display().highlights().empty());
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(CurvedFaceSelectionTest, APickNextToOneCurvedFaceTakesItWithoutAQuestion) {
  const AcDbObjectId bracket = cut.addLBracket();
  host.clearPrinted();
  // On the edge between the bend and the plate: one curved face there.
  Selected s = select({"3,0,10"});
  ASSERT_EQ(s.result, nb::kCurvedFaceChosen) << host.printed();
  EXPECT_EQ(host.printed().find(cut.prompt(271)), std::string::npos);
  EXPECT_EQ(s.selection.solidId, bracket);
  EXPECT_FALSE(s.selection.nested);
  EXPECT_NEAR(s.faceExtents.maxPoint().x, kBendOuter, 1e-6);
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(CurvedFaceSelectionTest, CancelsGiveT) {
  cut.addTwoCylinders();
  for (const auto& answers : std::vector<std::vector<std::string>>{{"<Esc>"}, {"4,3,5", "<Esc>"}}) {
    Selected s = select(answers);
    EXPECT_EQ(s.result, nb::kCurvedFaceCancelled);
    EXPECT_TRUE(s.value.isT());
    EXPECT_TRUE(host.session().display().highlights().empty());
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

#if !defined(NB_R13)
TEST_F(CurvedFaceSelectionTest, OneBlockReferenceDeepIsNestedAndTwoAreNot) {
  cut.addTube();
  host.eval(R"((command "_.-BLOCK" "TUBE" '(0 0 0) (entlast) ""))");
  host.eval(R"((command "_.-INSERT" "TUBE" '(100 0 0) 1 1 0))");
  const AcDbObjectId one = cut.last();
  host.eval(R"((command "_.-BLOCK" "TUBE2" '(0 0 0) (entlast) ""))");
  host.eval(R"((command "_.-INSERT" "TUBE2" '(0 100 0) 1 1 0))");
  const AcGeMatrix3d inOne = AcGeMatrix3d::translation(AcGeVector3d(100, 0, 0));
  Selected two = select({"110,100,10"});
  ASSERT_EQ(two.result, nb::kCurvedFaceChosen) << host.printed();
  EXPECT_EQ(two.selection.containers.length(), 3);
  EXPECT_FALSE(two.selection.nested);
  EXPECT_TRUE(two.selection.transform.isEqualTo(AcGeMatrix3d::kIdentity));

  host.eval(R"((command "_.-INSERT" "TUBE" '(100 0 0) 1 1 0))");
  (void)one;
  Selected nested = select({"110,0,10"});
  ASSERT_EQ(nested.result, nb::kCurvedFaceChosen) << host.printed();
  EXPECT_EQ(nested.selection.containers.length(), 2);
  EXPECT_TRUE(nested.selection.nested);
  EXPECT_TRUE(nested.selection.transform.isEqualTo(inOne));
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}
#endif

}  // namespace
}  // namespace seamtest
