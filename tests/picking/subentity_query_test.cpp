// nb_getsubent through the loaded module: a solid's faces and their edges
// as new model-space entities, named by LISP or picked, also inside block
// references and on a real model.
#include "tests/picking/picking_fixture.h"

#include <algorithm>
#include <set>

namespace pickingtest {
namespace {

const AcGePoint3d kCorner(0, 0, 0), kOpposite(10, 20, 5);
const AcGePoint3d kTopMiddle(5, 10, 5);

// (entity ((face (edge ...)) ...)) read back: the entity and, per face, the
// face and its edges.
struct Collected {
  AcDbObjectId entity;
  std::vector<std::pair<AcDbObjectId, std::vector<AcDbObjectId>>> faces;
};

::testing::AssertionResult readCollected(const lisp::Value& value, Collected& out) {
  auto top = value.listElements();
  if (!top || top->size() != 2 || !(*top)[0].isEname())
    return ::testing::AssertionFailure() << "not (entity (faces ...))";
  out.entity = idOf((*top)[0]);
  auto faces = (*top)[1].listElements();
  if (!faces) return ::testing::AssertionFailure() << "no face list";
  for (const lisp::Value& group : *faces) {
    auto parts = group.listElements();
    if (!parts || parts->size() != 2 || !(*parts)[0].isEname())
      return ::testing::AssertionFailure() << "not (face (edges ...))";
    auto edges = (*parts)[1].listElements();
    if (!edges) return ::testing::AssertionFailure() << "no edge list";
    std::vector<AcDbObjectId> edgeIds;
    for (const lisp::Value& edge : *edges) edgeIds.push_back(idOf(edge));
    out.faces.emplace_back(idOf((*parts)[0]), edgeIds);
  }
  return ::testing::AssertionSuccess();
}

class SubentityQueryTest : public PickingTest {
 protected:
  // Every name the result holds names one of the entities added to model
  // space since before, all of them, each once.
  void expectExactlyTheNewEntities(const Collected& c, std::size_t before) {
    std::vector<AcDbObjectId> all = nbtest::modelSpace(host);
    std::set<AcDbObjectId> added(all.begin() + static_cast<long>(before), all.end());
    std::set<AcDbObjectId> named;
    std::size_t count = 0;
    for (const auto& [face, edges] : c.faces) {
      EXPECT_EQ(nbtest::typeName(host, face), "REGION");
      named.insert(face);
      ++count;
      named.insert(edges.begin(), edges.end());
      count += edges.size();
    }
    EXPECT_EQ(named.size(), count) << "each name once";
    EXPECT_EQ(named, added);
  }
  // The world extents of the faces of c.
  AcDbExtents facesExtents(const Collected& c) {
    AcGePoint3d lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (const auto& face : c.faces) {
      AcDbExtents e = nbtest::extents(host, face.first);
      lo.set(std::min(lo.x, e.minPoint().x), std::min(lo.y, e.minPoint().y),
             std::min(lo.z, e.minPoint().z));
      hi.set(std::max(hi.x, e.maxPoint().x), std::max(hi.y, e.maxPoint().y),
             std::max(hi.z, e.maxPoint().z));
    }
    return AcDbExtents(lo, hi);
  }
  ::testing::AssertionResult isBox(const AcDbExtents& e, const AcGeMatrix3d& m) {
    AcGePoint3d a = m * kCorner, b = m * kOpposite;
    std::vector<AcGePoint3d> expected = {
        AcGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
        AcGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z))};
    return samePoints({e.minPoint(), e.maxPoint()}, expected, 1e-6);
  }
  void expectCleanEnd() {
    EXPECT_TRUE(display().highlights().empty());
    EXPECT_EQ(host.session().failures(), 0) << host.printed();
  }
};

TEST_P(SubentityQueryTest, ABoxNamedByLispGivesSixFacesOfFourEdges) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  // The entity alone, or first in a list as an entity selection gives it.
  for (const char* call : {"(nb_getsubent box)", "(nb_getsubent (list box '(5 10 5)))"}) {
    SCOPED_TRACE(call);
    std::size_t before = nbtest::modelSpace(host).size();
    Collected c;
    ASSERT_TRUE(readCollected(host.eval(call), c)) << host.printed();
    EXPECT_EQ(c.entity, box.solid);
    ASSERT_EQ(c.faces.size(), 6u);
    for (const auto& face : c.faces) {
      EXPECT_EQ(face.second.size(), 4u);
      for (AcDbObjectId edge : face.second) EXPECT_EQ(nbtest::typeName(host, edge), "LINE");
    }
    EXPECT_EQ(nbtest::modelSpace(host).size(), before + 30);
    expectExactlyTheNewEntities(c, before);
    EXPECT_TRUE(isBox(facesExtents(c), AcGeMatrix3d::kIdentity)) << "where the box is";
  }
  expectCleanEnd();
}

TEST_P(SubentityQueryTest, WhatNamesNoSolidGivesNilAndAddsNothing) {
  host.eval("(command \"_.LINE\" '(0 0 0) '(5 5 0) \"\")");
  name("line", host.session().database().lastEntity());
  for (const char* call : {"(nb_getsubent line)", "(nb_getsubent 5)", "(nb_getsubent \"box\")",
                           "(nb_getsubent (list 1 2))"}) {
    SCOPED_TRACE(call);
    host.clearPrinted();
    EXPECT_EQ(host.prin1(call), "nil");
    EXPECT_EQ(host.printed(), "");
    EXPECT_EQ(nbtest::modelSpace(host).size(), 1u);
  }
  expectCleanEnd();
}

TEST_P(SubentityQueryTest, PickedInModelSpaceOrCancelled) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  host.session().input().queueLine(nbtest::pointText(kTopMiddle));
  Collected c;
  ASSERT_TRUE(readCollected(host.eval("(nb_getsubent)"), c)) << host.printed();
  EXPECT_EQ(c.entity, box.solid);
  EXPECT_EQ(c.faces.size(), 6u);
  EXPECT_EQ(occurrences("\nSelect object: "), 1) << "the host's standard prompt";

  host.clearPrinted();
  host.session().input().queueLine("<Esc>");
  EXPECT_EQ(host.prin1("(nb_getsubent nil)"), "nil");
  EXPECT_EQ(occurrences("\nUser said Quit"), 1);
  EXPECT_EQ(nbtest::modelSpace(host).size(), 31u);
  expectCleanEnd();
}

TEST_P(SubentityQueryTest, PickedInOneBlockReferenceTheFacesAreMovedByIt) {
  nbtest::PlacedSolid one = nbtest::boxInOneBlock(host, kCorner, kOpposite);
  host.session().input().queueLine(nbtest::pointText(one.transform * kTopMiddle));
  lisp::Value value = host.eval("(nb_getsubent)");
  if (r13()) {
    // The older host picks the reference, which has no faces.
    EXPECT_TRUE(value.isNil());
    EXPECT_EQ(nbtest::modelSpace(host).size(), 1u);
  } else {
    Collected c;
    ASSERT_TRUE(readCollected(value, c)) << host.printed();
    EXPECT_EQ(c.entity, one.solid);
    EXPECT_TRUE(isBox(facesExtents(c), one.transform));
  }
  expectCleanEnd();
}

TEST_P(SubentityQueryTest, PickedTwoBlockReferencesDeepNothingIsMoved) {
  nbtest::PlacedSolid two = nbtest::boxInTwoBlocks(host, kCorner, kOpposite);
  host.session().input().queueLine(nbtest::pointText(two.transform * kTopMiddle));
  lisp::Value value = host.eval("(nb_getsubent)");
  if (r13()) {
    EXPECT_TRUE(value.isNil());
  } else {
    Collected c;
    ASSERT_TRUE(readCollected(value, c)) << host.printed();
    EXPECT_TRUE(isBox(facesExtents(c), AcGeMatrix3d::kIdentity));
  }
  expectCleanEnd();
}

TEST_P(SubentityQueryTest, TwiceGivesTwoSetsOfNewEntities) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  Collected first, second;
  ASSERT_TRUE(readCollected(host.eval("(nb_getsubent box)"), first));
  ASSERT_TRUE(readCollected(host.eval("(nb_getsubent box)"), second));
  EXPECT_EQ(nbtest::modelSpace(host).size(), 61u);
  for (std::size_t i = 0; i < first.faces.size(); ++i)
    EXPECT_NE(first.faces[i].first, second.faces[i].first);
  expectExactlyTheNewEntities(second, 31);
  expectCleanEnd();
}

TEST_P(SubentityQueryTest, ARealBentCoverGivesEveryFaceWithItsEdges) {
  AcDbObjectId cover = importModel("small-cover-1mm.step");
  name("cover", cover);
  Collected c;
  ASSERT_TRUE(readCollected(host.eval("(nb_getsubent cover)"), c)) << host.printed();
  const AcDbEntity& solid = *host.session().database().peekEntity(cover);
  ASSERT_EQ(static_cast<int>(c.faces.size()), subentityCount(solid, AcDb::kFaceSubentType));
  std::size_t entities = 0;
  for (std::size_t f = 0; f < c.faces.size(); ++f) {
    OwnedEntity face = subentity(host, cover, AcDb::kFaceSubentType, static_cast<int>(f + 1));
    EXPECT_EQ(static_cast<int>(c.faces[f].second.size()),
              subentityCount(*face, AcDb::kEdgeSubentType));
    EXPECT_EQ(nbtest::typeName(host, c.faces[f].first), face->typeName());
    entities += 1 + c.faces[f].second.size();
  }
  EXPECT_EQ(nbtest::modelSpace(host).size(), 1 + entities);
  expectCleanEnd();
}

TEST_P(SubentityQueryTest, ACopyTheDrawingRefusesFailsTheCall) {
  struct RefusalCase {
    int append;  // the refused one: faces are added first, then each face's edges
    const char* message;
  };
  const RefusalCase cases[] = {
      {1, "\nARX: Can't add the face to the drawing."},
      {7, "\nARX: Can't add the edge to the drawing."},
  };
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  name("box", box.solid);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.append);
    host.clearPrinted();
    host.eval("(host-fault \"appendAcDbEntity\" " + std::to_string(c.append) + ")");
    EXPECT_EQ(host.prin1("(nb_getsubent box)"), "nil");
    host.eval("(host-fault nil)");
    EXPECT_EQ(host.printed(), c.message);
  }
  expectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, SubentityQueryTest, nbtest::bothBuilds(),
                         nbtest::BuildParamName());

}  // namespace
}  // namespace pickingtest
