// nb_arx_select_face through the loaded module: one candidate, stepping
// through two with the faces highlighted while "\nNext/<Accept>" is open,
// cancels and misses, a point from LISP, block references, a real model.
#include "tests/picking/picking_fixture.h"

namespace pickingtest {
namespace {

const AcGePoint3d kCorner(0, 0, 0), kOpposite(10, 20, 5);
const AcGePoint3d kTopMiddle(5, 10, 5);    // inside the top face
const AcGePoint3d kFrontTopEdge(5, 0, 5);  // on the edge of the front and top faces

class FacePickingTest : public PickingTest {
 protected:
  // The frame of the solid's face index, moved by transform.
  Frame faceFrame(AcDbObjectId solid, int index,
                  const AcGeMatrix3d& transform = AcGeMatrix3d::kIdentity) {
    OwnedEntity face = subentity(host, solid, AcDb::kFaceSubentType, index);
    EXPECT_TRUE(face && face->isKindOf(AcDbRegion::desc()));
    if (!face) return Frame{};
    face->transformBy(transform);
    return frameOf(*AcDbRegion::cast(face.get()));
  }
  // The first face of the solid whose plane holds point (0: none).
  int planarFaceThrough(AcDbObjectId solid, const AcGePoint3d& point) {
    for (int f = 1;; ++f) {
      OwnedEntity face = subentity(host, solid, AcDb::kFaceSubentType, f);
      if (!face) return 0;
      const AcDbRegion* region = AcDbRegion::cast(face.get());
      AcGePlane plane;
      if (region && region->getPlane(plane) == Acad::eOk && plane.isOn(point)) return f;
    }
  }
  // The two planar faces that meet at the box's edge through point.
  std::vector<int> facesAtEdge(AcDbObjectId solid, const AcGePoint3d& point) {
    OwnedEntity edge =
        subentity(host, solid, AcDb::kEdgeSubentType, edgeThrough(host, solid, point));
    EXPECT_TRUE(edge);
    return edge ? facesWithEdge(host, solid, *AcDbCurve::cast(edge.get()), point)
                : std::vector<int>{};
  }
  // Exactly face index of the solid lit, on outer, through ids.
  ::testing::AssertionResult litAlone(const AnswerMoment& moment, AcDbObjectId outer, int index,
                                      const std::vector<AcDbObjectId>& ids) {
    if (moment.prompt != "Next/<Accept>")
      return ::testing::AssertionFailure() << "answered \"" << moment.prompt << "\"";
    if (moment.highlights.size() != 1)
      return ::testing::AssertionFailure() << moment.highlights.size() << " highlights";
    const nbemu::Highlight& h = moment.highlights[0];
    AcDbObjectIdArray expectedIds;
    for (AcDbObjectId id : ids) expectedIds.append(id);
    if (h.entity != outer || h.path.objectIds() != expectedIds ||
        h.path.subentId() != AcDbSubentId(AcDb::kFaceSubentType, index))
      return ::testing::AssertionFailure()
             << "lit face " << h.path.subentId().index() << " of " << h.entity.handle();
    return ::testing::AssertionSuccess();
  }
  void expectCleanEnd() {
    EXPECT_TRUE(display().highlights().empty()) << "nothing is left highlighted";
    EXPECT_EQ(host.session().failures(), 0) << host.printed();
  }
};

TEST_P(FacePickingTest, OneCandidateReturnsAtOnceWithoutAsking) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  RecordingTerminal answers(host.session(), {nbtest::pointText(kTopMiddle)});
  lisp::Value value = host.eval("(nb_arx_select_face)");
  EXPECT_TRUE(
      samePoints(pointsOf(value),
                 framePoints(faceFrame(box.solid, planarFaceThrough(box.solid, kTopMiddle)))));
  ASSERT_EQ(answers.moments().size(), 1u) << host.printed();
  EXPECT_EQ(answers.moments()[0].prompt, "Select Face :");
  EXPECT_EQ(occurrences("Next/<Accept>"), 0);
  EXPECT_EQ(display().flushCount(), 0);
  expectCleanEnd();
}

TEST_P(FacePickingTest, TwoCandidatesAreShownInTurnUntilOneIsAccepted) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  std::vector<int> faces = facesAtEdge(box.solid, kFrontTopEdge);
  ASSERT_EQ(faces.size(), 2u);
  RecordingTerminal answers(host.session(), {nbtest::pointText(kFrontTopEdge), "n", "N", ""});
  lisp::Value value = host.eval("(nb_arx_select_face)");

  const auto& m = answers.moments();
  ASSERT_EQ(m.size(), 4u) << host.printed();
  EXPECT_TRUE(m[0].highlights.empty()) << "nothing lit at the pick";
  EXPECT_TRUE(litAlone(m[1], box.solid, faces[0], {box.solid})) << "the first is shown first";
  EXPECT_TRUE(litAlone(m[2], box.solid, faces[1], {box.solid})) << "\"n\" shows the second";
  EXPECT_TRUE(litAlone(m[3], box.solid, faces[0], {box.solid})) << "\"N\" the first again";
  EXPECT_TRUE(samePoints(pointsOf(value), framePoints(faceFrame(box.solid, faces[0]))))
      << "Enter accepts the one shown";
  // The newer host flushes queued graphics before each highlight shows; the
  // one before was off by then.
  EXPECT_EQ(display().flushCount(), r13() ? 0 : 3);
  for (const auto& state : display().flushedStates()) EXPECT_TRUE(state.empty());
  expectCleanEnd();
}

TEST_P(FacePickingTest, AnotherAnswerAcceptsTheSecondCandidate) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  std::vector<int> faces = facesAtEdge(box.solid, kFrontTopEdge);
  ASSERT_EQ(faces.size(), 2u);
  RecordingTerminal answers(host.session(), {nbtest::pointText(kFrontTopEdge), "next", "a"});
  lisp::Value value = host.eval("(nb_arx_select_face)");
  EXPECT_TRUE(samePoints(pointsOf(value), framePoints(faceFrame(box.solid, faces[1]))));
  expectCleanEnd();
}

struct CancelCase {
  const char* what;
  std::vector<std::string> answers;
  const char* message;
};

TEST_P(FacePickingTest, CancelsGiveT) {
  const CancelCase cases[] = {
      {"Esc at the pick", {"<Esc>"}, "\nUser said Quit"},
      {"Esc at Next/<Accept>",
       {nbtest::pointText(kFrontTopEdge), "n", "<Esc>"},
       "\nUser said quit."},
  };
  nbtest::addBox(host, kCorner, kOpposite);
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.what);
    host.clearPrinted();
    RecordingTerminal answers(host.session(), c.answers);
    EXPECT_EQ(host.prin1("(nb_arx_select_face)"), "T");
    EXPECT_EQ(occurrences(c.message), 1) << host.printed();
    EXPECT_EQ(answers.moments().size(), c.answers.size());
    expectCleanEnd();
  }
}

TEST_P(FacePickingTest, APickWithoutAPlanarFaceAsksAgainSayingWhy) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  host.eval("(command \"_.CYLINDER\" '(80 10 0) 5 5)");
  const AcGePoint3d onSide(80, 15, 2.5);  // the cylinder's curved side
  host.clearPrinted();
  RecordingTerminal answers(
      host.session(), {"500,500,500", nbtest::pointText(onSide), nbtest::pointText(kTopMiddle)});
  lisp::Value value = host.eval("(nb_arx_select_face)");
  EXPECT_TRUE(
      samePoints(pointsOf(value),
                 framePoints(faceFrame(box.solid, planarFaceThrough(box.solid, kTopMiddle)))));
  ASSERT_EQ(answers.moments().size(), 3u);
  for (const AnswerMoment& m : answers.moments()) EXPECT_EQ(m.prompt, "Select Face :");
  EXPECT_EQ(host.printed(),
            "\nSelect Face :500,500,500\n\nNothing selected. Try again."
            "\nSelect Face :80,15,2.5\n\nNo planar face selected. Try again."
            "\nSelect Face :5,10,5\n")
      << "the reason before each new pick";
  expectCleanEnd();
}

TEST_P(FacePickingTest, APointFromLispNamesTheFaceWithoutAsking) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  host.session().input().queueLine(nbtest::pointText(kTopMiddle));
  std::string interactive = host.prin1("(nb_arx_select_face)");
  host.clearPrinted();
  EXPECT_EQ(host.prin1("(nb_arx_select_face (list box '(5.0 10.0 5.0)))"), interactive);
  EXPECT_EQ(host.printed(), "") << "no prompt, no message";

  // As the toolbox calls it, with what an entity selection gives.
  host.session().input().queueLine(nbtest::pointText(kTopMiddle));
  EXPECT_EQ(host.prin1("(nb_arx_select_face (entsel))"), interactive);
  expectCleanEnd();
}

TEST_P(FacePickingTest, APointFromLispThatHitsNothingGivesNil) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  host.clearPrinted();
  RecordingTerminal answers(host.session(), {nbtest::pointText(kTopMiddle)});
  EXPECT_EQ(host.prin1("(nb_arx_select_face (list box '(500.0 0.0 0.0)))"), "nil");
  // The older host says nothing when the selection at the point fails.
  EXPECT_EQ(host.printed(), r13() ? "" : "\nARX: Can't get selection.");
  EXPECT_TRUE(answers.moments().empty()) << "no new pick";

  // An argument without a point is no selection either.
  host.clearPrinted();
  EXPECT_EQ(host.prin1("(nb_arx_select_face 5)"), "nil");
  EXPECT_EQ(host.printed(), "\nARX: Can't get selection.");
  EXPECT_TRUE(answers.moments().empty());
  expectCleanEnd();
}

TEST_P(FacePickingTest, HostFailuresGiveNilAndLeaveNothingOpen) {
  struct FaultCase {
    const char* fault;
    int call;
    const char* message;
  };
  // The face is looked up with the outer object and the entity opened
  // twice: to count the candidates, then to choose.
  const FaultCase cases[] = {
      {"open", 1, "\nARX: Can't open entity for Read."},
      {"open", 2, "\nARX: Can't open entity for Read."},
      {"open", 3, "\nARX: Can't open entity for Read."},
      {"open", 4, "\nARX: Can't open entity for Read."},
      {"ads_ssget", 1, ""},
      {"ads_ssnamex", 1, ""},
  };
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + " " + std::to_string(c.call));
    host.clearPrinted();
    host.session().faults().fail(c.fault, c.call);
    EXPECT_EQ(host.prin1("(nb_arx_select_face (list box '(5.0 10.0 5.0)))"), "nil");
    EXPECT_EQ(host.printed(), c.message);
    host.session().faults().clear();
    expectCleanEnd();
  }
}

TEST_P(FacePickingTest, InOneBlockReferenceTheFrameIsInWorldCoordinates) {
  nbtest::PlacedSolid one = nbtest::boxInOneBlock(host, kCorner, kOpposite);
  AcDbObjectId reference = one.containers[0];
  std::vector<int> faces = facesAtEdge(one.solid, kFrontTopEdge);
  ASSERT_EQ(faces.size(), 2u);
  host.clearPrinted();
  RecordingTerminal answers(host.session(), {nbtest::pointText(one.transform * kFrontTopEdge), ""});
  lisp::Value value = host.eval("(nb_arx_select_face)");
  if (r13()) {
    // The older host picks the reference itself, which gives no face paths.
    EXPECT_TRUE(value.isNil());
    EXPECT_EQ(occurrences("\nARX: Can't get subentity."), 1) << host.printed();
  } else {
    ASSERT_EQ(answers.moments().size(), 2u) << host.printed();
    EXPECT_TRUE(litAlone(answers.moments()[1], reference, faces[0], {one.solid, reference}))
        << "lit on the reference, through it";
    EXPECT_TRUE(
        samePoints(pointsOf(value), framePoints(faceFrame(one.solid, faces[0], one.transform))));
  }
  expectCleanEnd();
}

TEST_P(FacePickingTest, TwoBlockReferencesDeepNothingIsTransformed) {
  nbtest::PlacedSolid two = nbtest::boxInTwoBlocks(host, kCorner, kOpposite);
  RecordingTerminal answers(host.session(), {nbtest::pointText(two.transform * kTopMiddle)});
  lisp::Value value = host.eval("(nb_arx_select_face)");
  if (r13()) {
    EXPECT_TRUE(value.isNil());
  } else {
    EXPECT_TRUE(
        samePoints(pointsOf(value),
                   framePoints(faceFrame(two.solid, planarFaceThrough(two.solid, kTopMiddle)))));
  }
  expectCleanEnd();
}

TEST_P(FacePickingTest, AnEdgeOfARealBentCover) {
  AcDbObjectId cover = importModel("small-cover-1mm.step");
  // A straight edge between two planar faces, as the drawing has them, and
  // those faces in face order.
  AcGePoint3d point;
  std::vector<int> planar;
  for (int e = 1; planar.size() != 2; ++e) {
    OwnedEntity edge = subentity(host, cover, AcDb::kEdgeSubentType, e);
    ASSERT_TRUE(edge) << "no straight edge between planar faces";
    const AcDbLine* line = AcDbLine::cast(edge.get());
    if (!line || line->startPoint().distanceTo(line->endPoint()) < 2.0) continue;
    point = middle(*line);
    planar.clear();
    for (int f : facesWithEdge(host, cover, *line, point))
      if (subentity(host, cover, AcDb::kFaceSubentType, f)->isKindOf(AcDbRegion::desc()))
        planar.push_back(f);
  }

  RecordingTerminal answers(host.session(), {nbtest::pointText(point), "n", ""});
  lisp::Value value = host.eval("(nb_arx_select_face)");
  ASSERT_EQ(answers.moments().size(), 3u) << host.printed();
  EXPECT_TRUE(litAlone(answers.moments()[1], cover, planar[0], {cover}));
  EXPECT_TRUE(litAlone(answers.moments()[2], cover, planar[1], {cover}));
  EXPECT_TRUE(samePoints(pointsOf(value), framePoints(faceFrame(cover, planar[1]))));
  expectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, FacePickingTest, nbtest::bothBuilds(),
                         nbtest::BuildParamName());

}  // namespace
}  // namespace pickingtest
