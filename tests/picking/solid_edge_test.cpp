// nb_arx_solidedge through the loaded module: the faces at a picked edge
// or face with their edges as new model-space entities, picks that give no
// face, cancels, block references, a real model.
#include "tests/picking/picking_fixture.h"

namespace pickingtest {
namespace {

const AcGePoint3d kCorner(0, 0, 0), kOpposite(10, 20, 5);
const AcGePoint3d kFrontTopEdge(5, 0, 5);  // on the edge of the front and top faces
const AcGePoint3d kTopMiddle(5, 10, 5);

// ((face (edge ...) face (edge ...) ...)) read back.
using FaceGroups = std::vector<std::pair<AcDbObjectId, std::vector<AcDbObjectId>>>;

::testing::AssertionResult readGroups(const lisp::Value& value, FaceGroups& out) {
  auto top = value.listElements();
  if (!top || top->size() != 1) return ::testing::AssertionFailure() << "not one list";
  auto items = (*top)[0].listElements();
  if (!items || items->size() % 2 != 0)
    return ::testing::AssertionFailure() << "not face, edges pairs";
  for (std::size_t i = 0; i < items->size(); i += 2) {
    auto edges = (*items)[i + 1].listElements();
    if (!(*items)[i].isEname() || !edges) return ::testing::AssertionFailure() << "item " << i;
    std::vector<AcDbObjectId> ids;
    for (const lisp::Value& e : *edges) ids.push_back(idOf(e));
    out.emplace_back(idOf((*items)[i]), ids);
  }
  return ::testing::AssertionSuccess();
}

class SolidEdgeTest : public PickingTest {
 protected:
  // The faces of the solid at its edge through point, as the drawing has them.
  std::vector<int> facesAtEdge(AcDbObjectId solid, const AcGePoint3d& point) {
    OwnedEntity edge =
        subentity(host, solid, AcDb::kEdgeSubentType, edgeThrough(host, solid, point));
    EXPECT_TRUE(edge);
    return edge ? facesWithEdge(host, solid, *AcDbCurve::cast(edge.get()), point)
                : std::vector<int>{};
  }
  // The groups are copies of the solid's faces (in the solid's own
  // coordinates) with as many edges as each face has, all of them new in
  // model space, and nothing else was added.
  void expectCopiesOf(const FaceGroups& groups, AcDbObjectId solid, const std::vector<int>& faces,
                      std::size_t before) {
    ASSERT_EQ(groups.size(), faces.size());
    std::size_t added = 0;
    for (std::size_t i = 0; i < faces.size(); ++i) {
      OwnedEntity face = subentity(host, solid, AcDb::kFaceSubentType, faces[i]);
      const AcDbEntity* copy = host.session().database().peekEntity(groups[i].first);
      ASSERT_TRUE(copy);
      EXPECT_STREQ(copy->typeName(), face->typeName());
      if (const AcDbRegion* region = AcDbRegion::cast(face.get())) {
        EXPECT_TRUE(samePoints(framePoints(frameOf(*AcDbRegion::cast(copy))),
                               framePoints(frameOf(*region))));
      }
      EXPECT_EQ(static_cast<int>(groups[i].second.size()),
                subentityCount(*face, AcDb::kEdgeSubentType));
      for (AcDbObjectId edge : groups[i].second)
        EXPECT_TRUE(host.session().database().peekEntity(edge));
      added += 1 + groups[i].second.size();
    }
    EXPECT_EQ(nbtest::modelSpace(host).size(), before + added);
  }
  void expectCleanEnd() {
    EXPECT_TRUE(display().highlights().empty()) << "nothing is left highlighted";
    EXPECT_EQ(host.session().failures(), 0) << host.printed();
  }
};

TEST_P(SolidEdgeTest, AnEdgeGivesBothFacesWithTheirEdges) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  std::vector<int> faces = facesAtEdge(box.solid, kFrontTopEdge);
  ASSERT_EQ(faces.size(), 2u);
  host.session().input().queueLine(nbtest::pointText(kFrontTopEdge));
  FaceGroups groups;
  ASSERT_TRUE(readGroups(host.eval("(nb_arx_solidedge)"), groups)) << host.printed();
  expectCopiesOf(groups, box.solid, faces, 1);
  EXPECT_EQ(occurrences("\nSelect object: "), 1) << "the host's standard prompt";
  expectCleanEnd();
}

TEST_P(SolidEdgeTest, APointFromLispGivesWhatAPickThereGives) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  host.clearPrinted();
  FaceGroups groups;
  ASSERT_TRUE(readGroups(host.eval("(nb_arx_solidedge (list box '(5.0 10.0 5.0)))"), groups));
  EXPECT_EQ(host.printed(), "") << "nothing asked";
  std::vector<int> top = {0};
  for (int f = 1; !top[0]; ++f) {
    OwnedEntity face = subentity(host, box.solid, AcDb::kFaceSubentType, f);
    ASSERT_TRUE(face);
    AcGePlane plane;
    if (AcDbRegion::cast(face.get())->getPlane(plane) == Acad::eOk && plane.isOn(kTopMiddle))
      top[0] = f;
  }
  expectCopiesOf(groups, box.solid, top, 1);
  expectCleanEnd();
}

TEST_P(SolidEdgeTest, APickWithoutFacePathsGivesAnEmptyList) {
  // A line has an edge but no face.
  host.eval("(command \"_.LINE\" '(0 0 0) '(10 0 0) \"\")");
  host.session().input().queueLine("5,0,0");
  EXPECT_EQ(host.prin1("(nb_arx_solidedge)"), "(nil)");
  EXPECT_EQ(nbtest::modelSpace(host).size(), 1u) << "nothing added";
  expectCleanEnd();
}

TEST_P(SolidEdgeTest, FailedPicksGiveNil) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  // The older host's pick says nothing.
  const std::string failed = r13() ? "" : "\nARX ERROR: nentselp";
  struct Case {
    const char* what;
    const char* answer;  // null: nothing asked
    const char* call;
    std::string message;
  } cases[] = {
      {"Esc", "<Esc>", "(nb_arx_solidedge)", failed},
      {"a point from LISP on nothing", nullptr, "(nb_arx_solidedge (list box '(50.0 0.0 0.0)))",
       failed},
      {"an argument without a point", nullptr, "(nb_arx_solidedge 7)", failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.clearPrinted();
    if (c.answer) host.session().input().queueLine(c.answer);
    EXPECT_EQ(host.prin1(c.call), "nil");
    EXPECT_EQ(occurrences("\nARX ERROR: nentselp"), r13() ? 0 : 1) << host.printed();
    EXPECT_NE(host.printed().find(c.message), std::string::npos);
  }
  // The selection at the point, or its details, unavailable.
  for (const char* fault : {"ads_ssget", "ads_ssnamex"}) {
    SCOPED_TRACE(fault);
    host.clearPrinted();
    host.session().faults().fail(fault, 1);
    EXPECT_EQ(host.prin1("(nb_arx_solidedge (list box '(5.0 0.0 5.0)))"), "nil");
    EXPECT_EQ(host.printed(), "");
  }
  EXPECT_EQ(nbtest::modelSpace(host).size(), 1u);
  expectCleanEnd();
}

TEST_P(SolidEdgeTest, InBlockReferencesTheCopiesStayInTheBlocksCoordinates) {
  nbtest::PlacedSolid one = nbtest::boxInOneBlock(host, kCorner, kOpposite);
  std::vector<int> faces = facesAtEdge(one.solid, kFrontTopEdge);
  host.session().input().queueLine(nbtest::pointText(one.transform * kFrontTopEdge));
  lisp::Value value = host.eval("(nb_arx_solidedge)");
  std::size_t before = 1;  // the reference
  if (r13()) {
    // The older host works on the reference, which gives no face paths.
    EXPECT_EQ(nbemu::lisp::prin1(value), "(nil)");
    EXPECT_EQ(nbtest::modelSpace(host).size(), before);
  } else {
    FaceGroups groups;
    ASSERT_TRUE(readGroups(value, groups)) << host.printed();
    expectCopiesOf(groups, one.solid, faces, before);
  }
  expectCleanEnd();
}

TEST_P(SolidEdgeTest, TwoBlockReferencesDeepTheInnermostSolidIsWorkedOn) {
  nbtest::PlacedSolid two = nbtest::boxInTwoBlocks(host, kCorner, kOpposite);
  std::vector<int> faces = facesAtEdge(two.solid, kFrontTopEdge);
  host.session().input().queueLine(nbtest::pointText(two.transform * kFrontTopEdge));
  lisp::Value value = host.eval("(nb_arx_solidedge)");
  if (r13()) {
    EXPECT_EQ(nbemu::lisp::prin1(value), "(nil)");
  } else {
    FaceGroups groups;
    ASSERT_TRUE(readGroups(value, groups)) << host.printed();
    expectCopiesOf(groups, two.solid, faces, 1);
  }
  expectCleanEnd();
}

TEST_P(SolidEdgeTest, AnEdgeOfARealBentCover) {
  AcDbObjectId cover = importModel("small-cover-1mm.step");
  int edgeIndex = firstLongLine(host, cover, 3.0);
  ASSERT_GT(edgeIndex, 0);
  OwnedEntity edge = subentity(host, cover, AcDb::kEdgeSubentType, edgeIndex);
  const AcDbLine& line = *AcDbLine::cast(edge.get());
  AcGePoint3d point = middle(line);
  std::vector<int> faces = facesWithEdge(host, cover, line, point);
  ASSERT_EQ(faces.size(), 2u);
  host.session().input().queueLine(nbtest::pointText(point));
  FaceGroups groups;
  ASSERT_TRUE(readGroups(host.eval("(nb_arx_solidedge)"), groups)) << host.printed();
  expectCopiesOf(groups, cover, faces, 1);
  expectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, SolidEdgeTest, nbtest::bothBuilds(), nbtest::BuildParamName());

}  // namespace
}  // namespace pickingtest
