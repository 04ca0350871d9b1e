// nb_arx_wj end to end, in both builds, on drawings built with the host's
// commands: the cut itself (the result, the drawing after it, the user's
// solid untouched), the picks and questions before it, and the ways it ends
// without a cut.
#include <TopExp_Explorer.hxx>

#include <algorithm>
#include <cmath>
#include <set>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"
#include "tests/seamcut/seam_cut_fixture.h"

namespace seamtest {
namespace {

using nbtest::pointText;

// A point on a circle about the z axis.
AcGePoint3d around(double radius, double degrees, double z) {
  const double a = degrees * M_PI / 180;
  return AcGePoint3d(radius * std::cos(a), radius * std::sin(a), z);
}

const Cylinder kTubeOutside{0, {0, 0, 0}, {0, 0, 1}, kTubeOuter, false};
const Cylinder kTubeInside{0, {0, 0, 0}, {0, 0, 1}, kTubeInner, false};
const Cylinder kBendOutside{0, {0, 0, 0}, {0, 0, 1}, kBendOuter, false};

int lumpsOf(const AcDbEntity& entity) {
  int lumps = 0;
  for (TopExp_Explorer e(nbemu::geometryOf(entity)->shape(), TopAbs_SOLID); e.More(); e.Next())
    ++lumps;
  return lumps;
}

bool isNullSolid(HostSession& host, AcDbObjectId id) {
  const auto* solid = AcDb3dSolid::cast(host.session().database().peekEntity(id));
  return solid && solid->isNull();
}

class SeamCutTest : public testing::TestWithParam<Build> {
 protected:
  SeamCutHost cut{GetParam()};
  HostSession& host = cut.host;

  // A seam line from start to end lies on c, parallel to its axis, and
  // reaches across the whole length given.
  void expectSeamOn(const SeamResult& r, const Cylinder& c, double length) {
    EXPECT_NEAR(distanceFromAxis(c, r.start), c.radius, 1e-7);
    EXPECT_NEAR(distanceFromAxis(c, r.end), c.radius, 1e-7);
    const AcGeVector3d along = r.end - r.start;
    EXPECT_NEAR(along.length(), length, 1e-7);
    EXPECT_LT(std::min(along.angleTo(c.axis), M_PI - along.angleTo(c.axis)), 1e-9);
  }

  // What a successful cut leaves: the drawing as it was, plus the face and
  // edge entities named in the result and the emptied remainder; the seam
  // edge highlighted and an edge of the curved face group at the index.
  void expectDrawingAfterCut(const std::vector<AcDbObjectId>& before, const SeamResult& r) {
    std::vector<AcDbObjectId> named = namesIn(host, r.groups);
    std::vector<AcDbObjectId> after = cut.modelSpace();
    ASSERT_EQ(after.size(), before.size() + named.size() + 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    std::set<AcDbObjectId> added(after.begin() + static_cast<long>(before.size()), after.end());
    int remainders = 0;
    for (AcDbObjectId id : added)
      if (std::find(named.begin(), named.end(), id) == named.end())
        remainders += isNullSolid(host, id) ? 1 : 100;
    EXPECT_EQ(remainders, 1) << "one emptied remainder, nothing else unnamed";

    std::vector<Group> groups = groupsOf(host, r.groups);
    ASSERT_GE(r.index, 0);
    ASSERT_LT(r.index, static_cast<int>(groups.size()));
    const Group& seamFace = groups[static_cast<std::size_t>(r.index)];
    EXPECT_EQ(seamFace.tag, "BODY");
    const auto& lit = host.session().display().highlights();
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0].path.subentId().type(), AcDb::kNullSubentType);
    EXPECT_NE(std::find(seamFace.edges.begin(), seamFace.edges.end(), lit[0].entity),
              seamFace.edges.end())
        << "the lit edge belongs to the face group at the index";
    const auto* line = AcDbLine::cast(host.session().database().peekEntity(lit[0].entity));
    ASSERT_TRUE(line);
    EXPECT_TRUE((line->startPoint().isEqualTo(r.start) && line->endPoint().isEqualTo(r.end)) ||
                (line->startPoint().isEqualTo(r.end) && line->endPoint().isEqualTo(r.start)));
  }

  // The cut copy, erased by now, as the kernel holds it.
  const AcDbEntity* copyOf(const lisp::Value& value) {
    return host.session().database().peekEntity(idOf(host, value.car()));
  }
};

TEST_P(SeamCutTest, ARolledTubeOpensAlongOneLineAndStaysOnePiece) {
  const AcDbObjectId tube = cut.addTube();
  const auto facesBefore = cut.faces(tube);
  const auto before = cut.modelSpace();
  lisp::Value value = cut.seamCut({pointText(around(kTubeOuter, 30, 10)),
                                   pointText(around(kTubeOuter, 30, kTubeLength - 0.1))});
  SeamResult r = readResult(value);
  ASSERT_TRUE(r.ok) << host.printed();
  expectSeamOn(r, kTubeOutside, kTubeLength);
  EXPECT_TRUE(r.start.isEqualTo(around(kTubeOuter, 30, 0)) ||
              r.end.isEqualTo(around(kTubeOuter, 30, 0)));
  expectDrawingAfterCut(before, r);
  expectSameFaces(facesBefore, cut.faces(tube));

  const AcDbEntity* copy = copyOf(value);
  ASSERT_TRUE(copy && copy->isErased());
  EXPECT_TRUE(nbemu::modeler::isValidShape(*copy));
  // Opened, not cut apart: one lump, its planar faces the two rings and
  // the slot's two sides (the kernel may keep a cylinder in two faces where
  // its surface closes on itself).
  EXPECT_EQ(lumpsOf(*copy), 1);
  int planar = 0;
  for (const Group& g : groupsOf(host, r.groups)) planar += g.tag == "REGION";
  EXPECT_EQ(planar, 4);
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_P(SeamCutTest, TheIndexCountsThePlanarFaceGroupsToo) {
  // On the inside of the tube the seam's face comes after planar ones.
  const AcDbObjectId tube = cut.addTube();
  const auto before = cut.modelSpace();
  SeamResult r = readResult(cut.seamCut(
      {pointText(around(kTubeInner, 200, 10)), pointText(around(kTubeInner, 200, 0.1))}));
  ASSERT_TRUE(r.ok) << host.printed();
  expectSeamOn(r, kTubeInside, kTubeLength);
  std::vector<Group> groups = groupsOf(host, r.groups);
  ASSERT_GT(r.index, 0);
  int planarBefore = 0;
  for (int i = 0; i < r.index; ++i)
    planarBefore += groups[static_cast<std::size_t>(i)].tag == "REGION";
  EXPECT_GT(planarBefore, 0);
  expectDrawingAfterCut(before, r);
  (void)tube;
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_P(SeamCutTest, EitherSenseOfTheSurfaceAxisGivesTheSameSeam) {
  cut.addTube(/*upsideDown=*/true);
  SeamResult r = readResult(cut.seamCut({pointText(around(kTubeOuter, 30, 10)),
                                         pointText(around(kTubeOuter, 30, kTubeLength - 0.1))}));
  ASSERT_TRUE(r.ok) << host.printed();
  expectSeamOn(r, kTubeOutside, kTubeLength);
  EXPECT_TRUE(r.start.isEqualTo(around(kTubeOuter, 30, 0)) ||
              r.end.isEqualTo(around(kTubeOuter, 30, 0)));
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_P(SeamCutTest, ABendIsCutAcrossAtThePointNearItsBoundary) {
  const AcDbObjectId bracket = cut.addLBracket();
  ASSERT_EQ(cut.faces(bracket).size(), 10u);
  const auto facesBefore = cut.faces(bracket);
  const auto before = cut.modelSpace();
  host.clearPrinted();
  // A planar face and empty space first: asked again each time.
  lisp::Value value = cut.seamCut({"3,-15,10", "100,100,100", pointText(around(kBendOuter, 45, 10)),
                                   pointText(around(kBendOuter, 45, kBracketHeight - 0.1))});
  SeamResult r = readResult(value);
  ASSERT_TRUE(r.ok) << host.printed();
  const std::string pick = "\n" + cut.prompt(270);
  std::size_t asked = 0;
  for (std::size_t at = host.printed().find(pick); at != std::string::npos;
       at = host.printed().find(pick, at + 1))
    ++asked;
  EXPECT_EQ(asked, 3u);
  expectSeamOn(r, kBendOutside, kBracketHeight);
  EXPECT_TRUE(r.start.isEqualTo(around(kBendOuter, 45, 0)) ||
              r.end.isEqualTo(around(kBendOuter, 45, 0)));
  expectDrawingAfterCut(before, r);
  expectSameFaces(facesBefore, cut.faces(bracket));
  // The slot parts the two plates: one solid of two lumps.
  const AcDbEntity* copy = copyOf(value);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(nbemu::modeler::isValidShape(*copy));
  EXPECT_EQ(lumpsOf(*copy), 2);
  EXPECT_EQ(groupsOf(host, r.groups).size(), 16u);
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

struct EscCase {
  const char* name;
  bool twoCylinders;  // else the tube
  std::vector<std::string> answers;
  int promptNumber;  // the prompt the Esc answers
};

class SeamCutEscTest : public SeamCutTest {};

TEST_P(SeamCutEscTest, EscAtEveryQuestionGivesTAndLeavesTheDrawingAsItWas) {
  const std::vector<EscCase> cases = {
      {"at the pick", false, {"<Esc>"}, 270},
      {"at the question", true, {"4,3,5", "<Esc>"}, 271},
      {"at the point", false, {pointText(around(kTubeOuter, 30, 10)), "<Esc>"}, 265},
  };
  for (const EscCase& c : cases) {
    SCOPED_TRACE(c.name);
    SeamCutHost fresh(GetParam());
    const AcDbObjectId solid = c.twoCylinders ? fresh.addTwoCylinders() : fresh.addTube();
    const auto faces = fresh.faces(solid);
    const auto before = fresh.modelSpace();
    fresh.host.clearPrinted();
    EXPECT_TRUE(fresh.seamCut(c.answers).isT());
    EXPECT_NE(fresh.host.printed().find("\n" + fresh.prompt(c.promptNumber)), std::string::npos);
    EXPECT_EQ(fresh.modelSpace(), before);
    expectSameFaces(faces, fresh.faces(solid));
    EXPECT_TRUE(fresh.host.session().display().highlights().empty());
    EXPECT_EQ(fresh.host.session().input().pending(), 0u);
    EXPECT_EQ(fresh.host.session().failures(), 0) << fresh.host.printed();
  }
}

TEST_P(SeamCutTest, AnEdgeBetweenTwoCurvedFacesAsksWhichUntilOneIsAccepted) {
  cut.addTwoCylinders();
  host.clearPrinted();
  // Next, next, then accept the face shown last; Esc at the point.
  EXPECT_TRUE(cut.seamCut({"4,3,5", "n", "N", "", "<Esc>"}).isT());
  const std::string question = "\n" + cut.prompt(271);
  std::size_t asked = 0;
  for (std::size_t at = host.printed().find(question); at != std::string::npos;
       at = host.printed().find(question, at + 1))
    ++asked;
  EXPECT_EQ(asked, 3u);
  EXPECT_NE(host.printed().find("\n" + cut.prompt(265)), std::string::npos);
  EXPECT_TRUE(host.session().display().highlights().empty());
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_P(SeamCutTest, ACurvedFaceWithoutAConeOrCylinderIsRefused) {
  // A B-spline face of a bent bracket: its SAT record is no cone surface.
  const AcDbObjectId bracket = cut.importModel("support-bracket-1p2mm.step");
  const auto* solid = host.session().database().peekEntity(bracket);
  ASSERT_TRUE(solid && nbemu::geometryOf(*solid));
  int spline = 0;
  const auto faces = cut.faces(bracket);
  const auto cylinders = cut.cylinders(bracket);
  for (int i = 1; i <= static_cast<int>(faces.size()) && !spline; ++i) {
    bool isCylinder = std::any_of(cylinders.begin(), cylinders.end(),
                                  [&](const Cylinder& c) { return c.face == i; });
    if (faces[static_cast<std::size_t>(i - 1)].curved && !isCylinder) spline = i;
  }
  ASSERT_GT(spline, 0);
  const auto before = cut.modelSpace();
  host.clearPrinted();
  EXPECT_TRUE(cut.seamCut({pointText(cut.pointOnFace(bracket, spline))}).isNil());
  const auto& alerts = host.session().transcript().alerts();
  ASSERT_EQ(alerts.size(), 1u) << host.printed();
  EXPECT_NE(alerts[0].find(cut.prompt(324)), std::string::npos);
  EXPECT_EQ(host.printed().find(cut.prompt(265)), std::string::npos) << "no point asked";
  EXPECT_EQ(cut.modelSpace(), before);
  expectSameFaces(faces, cut.faces(bracket));
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_P(SeamCutTest, NoSeamFoundErasesAllButTheEmptiedRemainder) {
  // At the end of the bend where the upright plate begins, the seam line
  // falls between the plate's planar faces.
  const AcDbObjectId bracket = cut.addLBracket();
  const auto faces = cut.faces(bracket);
  const auto before = cut.modelSpace();
  host.clearPrinted();
  EXPECT_TRUE(cut.seamCut({pointText(around(kBendOuter, 45, 10)), "-0.05,3.05,20.05"}).isNil());
  EXPECT_NE(host.printed().find("\n" + cut.prompt(274)), std::string::npos);
  const auto after = cut.modelSpace();
  ASSERT_EQ(after.size(), before.size() + 1) << host.printed();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  EXPECT_TRUE(isNullSolid(host, after.back()));
  EXPECT_TRUE(host.session().display().highlights().empty());
  expectSameFaces(faces, cut.faces(bracket));
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_P(SeamCutTest, InOneBlockReferenceTheCopyAndTheFaceAreInWorldCoordinates) {
  cut.addLBracket();
  host.eval(R"((command "_.-BLOCK" "BRACKET" '(0 0 0) (entlast) ""))");
  host.eval(R"((command "_.-INSERT" "BRACKET" '(100 50 0) 1 1 90))");
  const AcGeMatrix3d place = AcGeMatrix3d::translation(AcGeVector3d(100, 50, 0)) *
                             AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis);
  const auto before = cut.modelSpace();
  host.clearPrinted();
  lisp::Value value = cut.seamCut({pointText(place * around(kBendOuter, 45, 10)),
                                   pointText(place * around(kBendOuter, 45, 19.9))});
  if (GetParam() == Build::kR13) {
    // No nested picks in the older host: the reference gives no face.
    EXPECT_TRUE(value.isNil());
    EXPECT_NE(host.printed().find("\nARX: Can't get subentity."), std::string::npos);
    EXPECT_EQ(cut.modelSpace(), before);
    return;
  }
  SeamResult r = readResult(value);
  ASSERT_TRUE(r.ok) << host.printed();
  Cylinder placed{0, place * AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, kBendOuter, false};
  expectSeamOn(r, placed, kBracketHeight);
  expectDrawingAfterCut(before, r);
  // Every face entity lies where the reference shows the bracket.
  AcDbExtents world = nbtest::extents(host, before.back());
  AcGeTol tol;
  tol.setEqualPoint(1e-6);
  for (const Group& g : groupsOf(host, r.groups)) {
    AcDbExtents e = nbtest::extents(host, g.face);
    EXPECT_GE(e.minPoint().x, world.minPoint().x - 1e-6);
    EXPECT_LE(e.maxPoint().x, world.maxPoint().x + 1e-6);
    EXPECT_GE(e.minPoint().y, world.minPoint().y - 1e-6);
    EXPECT_LE(e.maxPoint().y, world.maxPoint().y + 1e-6);
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_P(SeamCutTest, PointsComeInTheUcsAPlacementCallLeftCurrent) {
  cut.addTube();
  // Two edges of a box's front face make a three-point UCS that stays
  // current: origin (50, 0, 0), x along the world's x, y along its z.
  host.eval(R"((command "_.BOX" '(50 0 0) '(60 20 5)))");
  host.session().input().queueLine("55,0,0");
  host.session().input().queueLine("50,0,2.5");
  host.session().input().queueLine("2,2,0");
  host.session().input().queueLine("");
  host.session().input().queueLine("");
  ASSERT_TRUE(host.eval("(nb_arx_select_placement)").isCons()) << host.printed();
  const nbemu::Ucs& ucs = host.session().ucs();
  ASSERT_FALSE(ucs.isWorld());

  const AcGePoint3d onFace = around(kTubeOuter, 30, 10);
  const AcGePoint3d nearTop = around(kTubeOuter, 30, kTubeLength - 0.1);
  ASSERT_FALSE(ucs.fromWorld(nearTop).isEqualTo(nearTop));
  SeamResult r = readResult(
      cut.seamCut({pointText(ucs.fromWorld(onFace)), pointText(ucs.fromWorld(nearTop))}));
  ASSERT_TRUE(r.ok) << host.printed();
  // The same seam as with the world current; the result is in world
  // coordinates.
  expectSeamOn(r, kTubeOutside, kTubeLength);
  EXPECT_TRUE(r.start.isEqualTo(around(kTubeOuter, 30, 0)) ||
              r.end.isEqualTo(around(kTubeOuter, 30, 0)));
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

// The ways the cut once ended in silence or said it was done when it was
// not: each prints why, and a failure gives nil.
TEST_P(SeamCutTest, AFailureSaysWhyAndIsNeverASuccess) {
  struct FailureCase {
    const char* name;
    const char* before;  // LISP evaluated before the call
    const char* message;
  };
  const FailureCase cases[] = {
      // The eleventh open is the temporary face's, to erase it.
      {"the temporary face cannot be erased", "(host-fault \"open\" 11)",
       "\nARX: Can't open entity for Write."},
      // The 153rd erases the wedge once the seam is found.
      {"the wedge cannot be erased", "(host-fault \"open\" 153)",
       "\nARX: Can't open entity for Write."},
      // The fifth append adds the first of the wedge's lines at the cut point.
      {"a seam line candidate cannot be added", "(host-fault \"appendAcDbEntity\" 5)",
       "\nARX: Can't add the edge to the drawing."},
      {"no install folder", "(setq nbkat nil)",
       "\nARX: No install folder: the LISP variable nbkat is not set."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    SeamCutHost fresh(GetParam());
    fresh.addTube();
    fresh.host.eval(c.before);
    const lisp::Value value = fresh.seamCut({pointText(around(kTubeOuter, 30, 10)),
                                             pointText(around(kTubeOuter, 30, kTubeLength - 0.1))});
    fresh.host.eval("(host-fault nil)");
    EXPECT_TRUE(value.isNil()) << fresh.host.printed();
    EXPECT_NE(fresh.host.printed().find(c.message), std::string::npos) << fresh.host.printed();
    EXPECT_EQ(fresh.host.session().failures(), 0) << fresh.host.printed();
  }
}

TEST_P(SeamCutTest, APickWithoutACurvedFaceIsAskedAgainSayingWhy) {
  cut.addTube();
  host.clearPrinted();
  const std::string pick = "\n" + cut.prompt(270);
  // Nothing there, then the top ring (planar), then the outside; Esc at the point.
  EXPECT_TRUE(cut.seamCut({"500,500,500", pointText(around(9.5, 30, kTubeLength)),
                           pointText(around(kTubeOuter, 30, 10)), "<Esc>"})
                  .isT());
  const std::string& printed = host.printed();
  EXPECT_NE(printed.find("\nNothing selected. Try again." + pick), std::string::npos) << printed;
  EXPECT_NE(printed.find("\nNo curved face selected. Try again." + pick), std::string::npos)
      << printed;
  EXPECT_EQ(host.session().failures(), 0) << printed;
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, SeamCutTest, nbtest::bothBuilds(), nbtest::BuildParamName());
INSTANTIATE_TEST_SUITE_P(BothBuilds, SeamCutEscTest, nbtest::bothBuilds(),
                         nbtest::BuildParamName());

}  // namespace
}  // namespace seamtest
