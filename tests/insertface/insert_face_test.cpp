// nb_arx_select_insert_face through the loaded modules: picks typed as
// points, answers queued, the LISP value, the transcript and the display
// checked, expectations measured from the drawing on our own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "emulator/cmdline/ucs.h"
#include "tests/insertface/insert_face_fixture.h"

namespace {

using insertface_test::Answer;
using insertface_test::InsertFaceHost;
using insertface_test::near;
using insertface_test::sameSegment;
using insertface_test::stepAndAccept;
using nbtest::Build;
using nbtest::pointText;

const AcGePoint3d kCorner(0, 0, 0), kOpposite(10, 20, 5);
// The rim edge between the box's top and front faces.
const AcGePoint3d kRimStart(0, 0, 5), kRimEnd(10, 0, 5);
const AcGeVector3d kFront(0, -1, 0), kTop(0, 0, 1);

class InsertFaceTest : public testing::TestWithParam<Build> {
 protected:
  InsertFaceHost ih{GetParam()};
  nbtest::HostSession& host = ih.host();
  bool r13() const { return GetParam() == Build::kR13; }

  void expectClean() {
    EXPECT_TRUE(host.session().display().highlights().empty());
    EXPECT_EQ(host.session().failures(), 0) << host.printed();
  }
  bool printedHas(const std::string& text) {
    return host.printed().find(text) != std::string::npos;
  }
  int timesPrinted(const std::string& text) {
    int n = 0;
    for (auto at = host.printed().find(text); at != std::string::npos;
         at = host.printed().find(text, at + 1))
      ++n;
    return n;
  }
};

// The opposite edge of the box's rim edge on each of its two faces, picked
// near either end.
struct RimCase {
  const char* name;
  AcGeVector3d insertNormal;
  AcGePoint3d pick;
  AcGePoint3d ps, pe;
  AcGePoint3d oppositeA, oppositeB;  // in either order
  AcGePoint3d reference;             // the opposite edge's end nearer ps
};

const RimCase kRimCases[] = {
    {"side face, near the end",
     kFront,
     {8, 0, 5},
     kRimEnd,
     kRimStart,
     {0, 0, 0},
     {10, 0, 0},
     {10, 0, 0}},
    {"side face, near the start",
     kFront,
     {2, 0, 5},
     kRimStart,
     kRimEnd,
     {0, 0, 0},
     {10, 0, 0},
     {0, 0, 0}},
    {"top face, near the end",
     kTop,
     {8, 0, 5},
     kRimEnd,
     kRimStart,
     {0, 20, 5},
     {10, 20, 5},
     {10, 20, 5}},
    {"top face, near the start",
     kTop,
     {2, 0, 5},
     kRimStart,
     kRimEnd,
     {0, 20, 5},
     {10, 20, 5},
     {0, 20, 5}},
};

TEST_P(InsertFaceTest, BoxRimEdgeGivesTheFarRimOfEitherFace) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  for (const RimCase& c : kRimCases) {
    SCOPED_TRACE(c.name);
    int steps = ih.nextAnswersTo(box.solid, kRimStart, kRimEnd, c.insertNormal);
    ASSERT_GE(steps, 0);
    int flushesBefore = host.session().display().flushCount();
    std::optional<Answer> a = ih.read(ih.call("", stepAndAccept(pointText(c.pick), steps)));
    ASSERT_TRUE(a);
    EXPECT_TRUE(near(a->ps, c.ps)) << pointText(a->ps);
    EXPECT_TRUE(near(a->pe, c.pe));
    EXPECT_TRUE(sameSegment(a->first, a->second, c.oppositeA, c.oppositeB));
    EXPECT_TRUE(near(a->reference, c.reference)) << pointText(a->reference);
    EXPECT_TRUE(near(a->normal, c.insertNormal));
    EXPECT_EQ(a->solid, box.solid);
    // The face's coordinate system: origin on the face's plane, unit axes
    // that span it.
    EXPECT_NEAR((a->origin - c.oppositeA).dotProduct(c.insertNormal), 0.0, 1e-9);
    EXPECT_NEAR(a->xAxis.length(), 1.0, 1e-9);
    EXPECT_NEAR(a->xAxis.dotProduct(c.insertNormal), 0.0, 1e-9);
    EXPECT_TRUE(near(a->xAxis.crossProduct(a->yAxis), c.insertNormal));
    int questions = host.session().display().flushCount() - flushesBefore;
    if (r13()) {
      EXPECT_EQ(questions, 0) << "the older host has no transaction manager";
    } else {
      EXPECT_EQ(questions, steps + 1) << "one flush before each highlight";
      EXPECT_EQ(a->containers, std::vector<AcDbObjectId>{box.solid});
      EXPECT_EQ(a->faceIndex, steps);
      EXPECT_GT(a->marker, 6) << "an edge marker comes after the six faces";
    }
  }
  expectClean();
}

TEST_P(InsertFaceTest, NextFaceCyclesEnterAcceptsEscQuits) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  auto faces = ih.planarFacesAtEdge(box.solid, kRimStart, kRimEnd);
  ASSERT_EQ(faces.size(), 2u);
  // Two next-face answers, in either case, come back to the first face.
  std::optional<Answer> a = ih.read(ih.call("", {"8,0,5", "n", "N", ""}));
  ASSERT_TRUE(a);
  EXPECT_TRUE(near(a->normal, faces[0].normal));
  // Any other answer accepts the face lit.
  a = ih.read(ih.call("", {"8,0,5", "next", "yes"}));
  ASSERT_TRUE(a);
  EXPECT_TRUE(near(a->normal, faces[1].normal));

  host.clearPrinted();
  EXPECT_TRUE(ih.call("", {"8,0,5", "n", "<Esc>"}).isT());
  EXPECT_TRUE(printedHas("\nUser said quit."));
  EXPECT_TRUE(printedHas("Next face/<Accept>:"));
  host.clearPrinted();
  EXPECT_TRUE(ih.call("", {"<Esc>"}).isT()) << "Esc at the pick";
  EXPECT_TRUE(printedHas("\nUser said Quit"));
  expectClean();
}

struct ModeCase {
  const char* args;
  bool asking;  // mode 2: prompt 280 and, before a choice, prompt 281
};

TEST_P(InsertFaceTest, ModesOneAndTwoDifferInTheirPrompts) {
  nbtest::addBox(host, kCorner, kOpposite);
  const ModeCase cases[] = {{"", false},    {"\"2\"", false}, {"1", false},   {"7", false},
                            {"1.0", false}, {"2", true},      {"2 nil", true}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.args);
    host.clearPrinted();
    ASSERT_TRUE(ih.read(ih.call(c.args, {"8,0,5", ""})));
    EXPECT_EQ(printedHas("Select an edge on the insert face:"), c.asking);
    EXPECT_EQ(printedHas("Select the edge of the insert face:"), !c.asking);
    EXPECT_EQ(printedHas("Several planar faces meet at this edge"), c.asking);
  }
  expectClean();
}

// A box with a groove along y in its top: the straight edges where the
// groove meets the top have one planar face.
AcDbObjectId groovedBlock(nbtest::HostSession& host) {
  host.eval("(command \"_.BOX\" '(0 0 0) '(100 50 20))");
  AcDbObjectId block = host.session().database().lastEntity();
  host.session().ucs().set({0, -5, 20}, {1, 0, 0}, {0, 0, 1});  // z along -y
  host.eval("(command \"_.CYLINDER\" '(50 0 0) 10 -60)");
  host.session().ucs().setWorld();
  host.eval("(command \"_.SUBTRACT\" '(0 25 10) \"\" (entlast) \"\")");
  return block;
}

TEST_P(InsertFaceTest, OnePlanarFaceAsksNothingAndSearchesParallelEdges) {
  AcDbObjectId block = groovedBlock(host);
  ASSERT_EQ(ih.planarFacesAtEdge(block, {40, 0, 20}, {40, 50, 20}).size(), 1u);
  for (const char* mode : {"1", "2"}) {
    SCOPED_TRACE(mode);
    host.clearPrinted();
    std::optional<Answer> a = ih.read(ih.call(mode, {"40,5,20"}));
    ASSERT_TRUE(a);
    EXPECT_FALSE(printedHas("Next face/<Accept>:"));
    EXPECT_FALSE(printedHas("Several planar faces meet at this edge"));
    EXPECT_TRUE(near(a->ps, {40, 0, 20}));
    EXPECT_TRUE(near(a->normal, kTop));
    // The other long edge of the top's left part; the foot of ps on it.
    EXPECT_TRUE(sameSegment(a->first, a->second, {0, 0, 20}, {0, 50, 20}));
    EXPECT_TRUE(near(a->reference, {0, 0, 20}));
  }
  expectClean();
}

// A block cut by a box turned theta about z: the top face's edge along the
// cut runs at theta to the block's back rim.
struct SkewCase {
  double theta;
  double pickX;  // on the back rim, y 50 z 10
  bool found;
};

TEST_P(InsertFaceTest, ParallelismToleranceAndTheFootOfPs) {
  const SkewCase cases[] = {{0.004, 2, true},
                            {0.004, 98, true},
                            {-0.004, 2, true},
                            {-0.004, 98, true},
                            {0.006, 2, false}};
  for (const SkewCase& c : cases) {
    SCOPED_TRACE(c.theta);
    SCOPED_TRACE(c.pickX);
    host.eval("(command \"_.ERASE\" \"All\" \"\")");
    host.eval("(command \"_.BOX\" '(0 0 0) '(100 50 10))");
    host.eval("(setq block (entlast))");
    AcDbObjectId block = host.session().database().lastEntity();
    host.session().ucs().set({-10, 5, -5}, {std::cos(c.theta), std::sin(c.theta), 0},
                             {-std::sin(c.theta), std::cos(c.theta), 0});
    host.eval("(command \"_.BOX\" '(0 0 0) '(200 100 20))");
    host.session().ucs().setWorld();
    host.eval("(command \"_.INTERSECT\" block (entlast) \"\")");
    ASSERT_EQ(nbtest::modelSpace(host).size(), 1u) << host.printed();
    // The cut edge on the top, from the cutting box's side y = 5 + (x + 10) tan.
    const double t = std::tan(c.theta);
    const AcGePoint3d cutA(0, 5 + 10 * t, 10), cutB(100, 5 + 110 * t, 10);
    const AcGePoint3d rimA(0, 50, 10), rimB(100, 50, 10);
    int steps = ih.nextAnswersTo(block, rimA, rimB, kTop);
    ASSERT_GE(steps, 0);
    int alerts = ih.alertCount();
    AcGePoint3d pick(c.pickX, 50, 10);
    nbemu::lisp::Value v = ih.call("", stepAndAccept(pointText(pick), steps));
    if (!c.found) {
      EXPECT_TRUE(v.isNil());
      ASSERT_EQ(ih.alertCount(), alerts + 1);
      EXPECT_EQ(host.session().transcript().alerts().back(), "No parallell line found.");
      continue;
    }
    std::optional<Answer> a = ih.read(v);
    ASSERT_TRUE(a);
    EXPECT_EQ(ih.alertCount(), alerts);
    EXPECT_TRUE(sameSegment(a->first, a->second, cutA, cutB, 1e-6));
    // The foot of ps on the cut edge, held to the segment.
    AcGeVector3d d = cutB - cutA;
    double s = std::clamp((a->ps - cutA).dotProduct(d) / d.lengthSqrd(), 0.0, 1.0);
    EXPECT_TRUE(near(a->reference, cutA + d * s, 1e-6)) << pointText(a->reference);
    // Turned up, the cut edge leaves the rim's end at x 0 inside its
    // span; turned down, the one at x 100.
    EXPECT_EQ(s > 0.0 && s < 1.0, (c.pickX < 50) == (c.theta > 0)) << s;
  }
  expectClean();
}

TEST_P(InsertFaceTest, CurvedEdgesAreRefused) {
  nbtest::addBox(host, kCorner, kOpposite);
  host.eval("(command \"_.CYLINDER\" '(50 0 0) 5 10)");
  // A lens of two cylinders: its straight edges lie between two curved faces.
  host.eval("(command \"_.CYLINDER\" '(100 0 0) 10 20)");
  host.eval("(setq lens (entlast))");
  host.eval("(command \"_.CYLINDER\" '(110 0 0) 10 20)");
  host.eval("(command \"_.INTERSECT\" lens (entlast) \"\")");
  ASSERT_EQ(nbtest::modelSpace(host).size(), 3u) << host.printed();
  const std::string lensEdge = "105," + std::to_string(std::sqrt(75.0)) + ",10";

  // A circular edge: the alert, and the pick again.
  ASSERT_TRUE(ih.read(ih.call("", {"55,0,10", "8,0,5", ""})));
  ASSERT_EQ(ih.alertCount(), 1);
  EXPECT_EQ(host.session().transcript().alerts()[0], "\nSelect a straight edge.");
  // A straight edge with no planar face: the pick again, with no error.
  host.clearPrinted();
  EXPECT_TRUE(ih.call("", {lensEdge, "<Esc>"}).isT());
  EXPECT_EQ(ih.alertCount(), 0);
  EXPECT_EQ(timesPrinted("\nSelect the edge of the insert face:"), 2) << "asked again";
  EXPECT_EQ(host.printed().find("ARX"), std::string::npos) << host.printed();
  // Mode 3 gives nil for both, and for a face.
  EXPECT_TRUE(
      ih.call("3 0 0 '(" + std::string("105.0 ") + std::to_string(std::sqrt(75.0)) + " 10.0)", {})
          .isNil());
  EXPECT_TRUE(ih.call("3 0 0 '(55.0 0.0 10.0)", {}).isNil());
  EXPECT_TRUE(ih.call("3 0 0 '(5.0 10.0 5.0)", {}).isNil());
  expectClean();
}

TEST_P(InsertFaceTest, APickThatGivesNoInsertEdgeIsAskedAgainSayingWhy) {
  nbtest::addBox(host, kCorner, kOpposite);
  // A lens of two cylinders: its straight edges lie between two curved faces.
  host.eval("(command \"_.CYLINDER\" '(100 0 0) 10 20)");
  host.eval("(setq lens (entlast))");
  host.eval("(command \"_.CYLINDER\" '(110 0 0) 10 20)");
  host.eval("(command \"_.INTERSECT\" lens (entlast) \"\")");
  const std::string lensEdge = "105," + std::to_string(std::sqrt(75.0)) + ",10";
  struct RetryCase {
    const char* name;
    std::string pick;
    const char* reason;
  };
  const RetryCase cases[] = {
      {"nothing there", "500,500,500", "\nNothing selected. Try again."},
      {"inside a face", "5,10,5", "\nNo edge selected. Try again."},
      {"no planar face at the edge", lensEdge, "\nNo planar face at the selected edge. Try again."},
  };
  for (const RetryCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.clearPrinted();
    EXPECT_TRUE(ih.call("", {c.pick, "<Esc>"}).isT());
    EXPECT_EQ(timesPrinted(std::string(c.reason) + "\nSelect the edge of the insert face:"), 1)
        << host.printed();
  }
  expectClean();
}

TEST_P(InsertFaceTest, ModeThreeSelectsAtItsFourthArgument) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  int steps = ih.nextAnswersTo(box.solid, kRimStart, kRimEnd, kFront);
  host.clearPrinted();
  std::vector<std::string> answers = stepAndAccept("", steps);
  answers.erase(answers.begin());  // no pick: the point is given
  std::optional<Answer> a = ih.read(ih.call("3 nil \"x\" '(8.0 0.0 5.0)", answers));
  ASSERT_TRUE(a);
  EXPECT_FALSE(printedHas("Select the edge of the insert face:"));
  EXPECT_TRUE(printedHas("Next face/<Accept>:")) << "two planar faces: still asked";
  EXPECT_TRUE(near(a->ps, kRimEnd)) << "the given point orders the edge";
  EXPECT_TRUE(sameSegment(a->first, a->second, {0, 0, 0}, {10, 0, 0}));
  // Too few arguments, or a fourth that is no point: nil with a message.
  for (const char* args : {"3", "3 0 0", "3 0 0 \"8,0,5\"", "3 0 0 5.0"}) {
    SCOPED_TRACE(args);
    host.clearPrinted();
    EXPECT_TRUE(ih.call(args, {}).isNil());
    EXPECT_TRUE(printedHas("\nARX ERROR: Mode 3 needs a point as the 4th argument."));
  }
  expectClean();
}

TEST_P(InsertFaceTest, AnEmptyPromptFileMakesEnterTheNextFaceAnswer) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("nb_insertface_" + std::to_string(::getpid()) + nbtest::buildName(GetParam()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "nb_prmpt.txt").close();
  host.eval("(setq nbkat \"" + folder.string() + "/\")");
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  auto faces = ih.planarFacesAtEdge(box.solid, kRimStart, kRimEnd);
  ASSERT_EQ(faces.size(), 2u);
  // Enter moves on to the second face; any word accepts it.
  std::optional<Answer> a = ih.read(ih.call("", {"8,0,5", "", "ok"}));
  ASSERT_TRUE(a);
  EXPECT_TRUE(near(a->normal, faces[1].normal));
  std::filesystem::remove_all(folder);
  expectClean();
}

TEST_P(InsertFaceTest, HostFailuresAnswerNil) {
  nbtest::addBox(host, kCorner, kOpposite);
  struct Fault {
    const char* name;
    int n;
    const char* message;
  };
  // Opens: the pick's, the choice's, the search's.
  const Fault faults[] = {{"open", 1, "\nARX: Can't open entity for Read."},
                          {"open", 2, "\nARX: Can't open entity for Read."},
                          {"open", 3, "\nARX: Can't open entity for Read."},
                          {"ads_buildlist", 1, "\nARX: Out of memory."}};
  for (const Fault& f : faults) {
    SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.n));
    host.clearPrinted();
    host.session().faults().fail(f.name, f.n);
    EXPECT_TRUE(ih.call("", {"8,0,5", ""}).isNil());
    EXPECT_TRUE(printedHas(f.message)) << host.printed();
    host.session().faults().clear();
    host.session().input().clear();
  }
  expectClean();
}

TEST_P(InsertFaceTest, AThreePointUcsCurrentOrdersTheEdgeInWorld) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  int steps = ih.nextAnswersTo(box.solid, kRimStart, kRimEnd, kFront);
  // A UCS far from the world and turned: typed picks come in it.
  host.session().ucs().set({1000, -300, 40}, {0, 1, 0}, {0, 0, 1});
  for (double x : {2.0, 8.0}) {
    SCOPED_TRACE(x);
    AcGePoint3d typed = host.session().ucs().fromWorld(AcGePoint3d(x, 0, 5));
    std::optional<Answer> a = ih.read(ih.call("", stepAndAccept(pointText(typed), steps)));
    ASSERT_TRUE(a);
    EXPECT_TRUE(near(a->ps, x < 5 ? kRimStart : kRimEnd)) << pointText(a->ps);
  }
  host.session().ucs().setWorld();
  expectClean();
}

TEST_P(InsertFaceTest, RightAfterAPlacementCallTheSnappedPickIsTakenToWorld) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  int steps = ih.nextAnswersTo(box.solid, kRimStart, kRimEnd, kFront);
  // Placement on the top face: the front rim and the left rim, a point,
  // Enter at both distances. It leaves its three-point UCS current.
  host.eval("(queue-answers \"5,0,5\" \"0,10,5\" \"3,4,5\" \"\" \"\")");
  ASSERT_FALSE(host.eval("(nb_arx_select_placement)").isNil()) << host.printed();
  ASSERT_FALSE(host.session().ucs().isWorld());
  for (double x : {2.0, 8.0}) {
    SCOPED_TRACE(x);
    AcGePoint3d typed = host.session().ucs().fromWorld(AcGePoint3d(x, 0, 5));
    std::optional<Answer> a = ih.read(ih.call("", stepAndAccept(pointText(typed), steps)));
    ASSERT_TRUE(a);
    EXPECT_TRUE(near(a->ps, x < 5 ? kRimStart : kRimEnd)) << pointText(a->ps);
  }
  expectClean();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, InsertFaceTest, nbtest::bothBuilds(),
                         nbtest::BuildParamName());

}  // namespace
