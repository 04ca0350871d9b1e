// pickSubentity and collectSubentPaths on solids built with the host's
// commands, directly in model space and inside block references.
#include <gtest/gtest.h>

#include "emulator/lisp/value_compare.h"
#include "frame/pick_subentity.h"
#include "frame/subentity_collection.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "tests/support/drawings.h"

namespace {

using nbtest::HostSession;
namespace lisp = nbemu::lisp;

const AcGePoint3d kCorner(0, 0, 0), kOpposite(10, 20, 5);
const AcGePoint3d kTopMiddle(5, 10, 5);    // the middle of the top face
const AcGePoint3d kFrontTopEdge(5, 0, 5);  // on the edge of the top and front faces

struct Pick {
  int code = -1;
  AcDbObjectId entity;
  int marker = 0;
  AcGePoint3d point;
  std::vector<AcDbObjectId> containers;
};

class PickAndCollectTest : public testing::Test {
 protected:
  // A host without a module: the module's parts are linked into this test.
  HostSession host{nbtest::Build::kR14, /*load=*/false};

  Pick pick(const std::string& answer) {
    host.session().input().queueLine(answer);
    Pick p;
    host.session().applications().callDirect([&] {
      ads_point point{0, 0, 0};
#if defined(NB_R13)
      p.code = nb::pickSubentity(p.entity, "\nSelect Face :", p.marker, point);
#else
      AcDbObjectIdArray containers;
      p.code = nb::pickSubentity(p.entity, "\nSelect Face :", p.marker, point, containers);
      for (AcDbObjectId id : containers) p.containers.push_back(id);
#endif
      p.point.set(point[0], point[1], point[2]);
    });
    return p;
  }

  // The number of face paths the solid gives at marker.
  int facesAtMarker(AcDbObjectId solid, int marker) {
    const AcDbEntity* e = host.session().database().peekEntity(solid);
    int count = 0;
    AcDbFullSubentPath* paths = nullptr;
    if (e->getSubentPathsAtGsMarker(AcDb::kFaceSubentType, marker, AcGePoint3d::kOrigin,
                                    AcGeMatrix3d::kIdentity, count, paths) != Acad::eOk)
      return -1;
    delete[] paths;
    return count;
  }

  lisp::Value collect(AcDbObjectId id, const std::vector<AcDbObjectId>& containers,
                      int transformFaces, int& result) {
    return host.session().applications().callDirect([&] {
      nb::ResultList list;
#if defined(NB_R13)
      (void)containers;
      (void)transformFaces;
      result = nb::collectSubentPaths(id, list);
#else
      AcDbObjectIdArray ids;
      for (AcDbObjectId c : containers) ids.append(c);
      result = nb::collectSubentPaths(id, list, ids, transformFaces);
#endif
      if (result) list.returnToLisp();
    });
  }
};

TEST_F(PickAndCollectTest, PicksGiveTheEntityPointAndMarker) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  Pick face = pick(nbtest::pointText(kTopMiddle));
  ASSERT_EQ(face.code, nb::kPickDone) << host.printed();
  EXPECT_EQ(face.entity, box.solid);
  EXPECT_TRUE(face.point.isEqualTo(kTopMiddle));
  EXPECT_EQ(facesAtMarker(box.solid, face.marker), 1) << "a face marker";
#if !defined(NB_R13)
  EXPECT_EQ(face.containers, std::vector<AcDbObjectId>{box.solid});
#endif
  Pick edge = pick(nbtest::pointText(kFrontTopEdge));
  ASSERT_EQ(edge.code, nb::kPickDone);
  EXPECT_EQ(facesAtMarker(box.solid, edge.marker), 2) << "an edge marker: two faces meet";
  EXPECT_EQ(host.printed().find("User said"), std::string::npos);
}

TEST_F(PickAndCollectTest, CancelsMissesAndFailedSelections) {
  nbtest::addBox(host, kCorner, kOpposite);
  host.clearPrinted();
  EXPECT_EQ(pick("<Esc>").code, nb::kPickCancelled);
  EXPECT_NE(host.printed().find("\nUser said Quit"), std::string::npos);
  EXPECT_EQ(pick("500,500,500").code, nb::kPickMissed) << "empty space";

  // The selection under a successful pick fails: nil is set as the value.
  host.session().faults().fail("ads_ssget", 1);
  host.session().input().queueLine(nbtest::pointText(kTopMiddle));
  int code = -1;
  auto value = host.session().applications().callDirect([&] {
    ads_rett();
    AcDbObjectId id;
    int marker = 0;
    ads_point p;
#if defined(NB_R13)
    code = nb::pickSubentity(id, "", marker, p);
#else
    AcDbObjectIdArray containers;
    code = nb::pickSubentity(id, "", marker, p, containers);
#endif
  });
  EXPECT_EQ(code, nb::kPickNoSelection);
  EXPECT_TRUE(value.isNil());

  host.session().faults().fail("ads_ssnamex", 1);
  EXPECT_EQ(pick(nbtest::pointText(kTopMiddle)).code, nb::kPickNoDetails);
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(PickAndCollectTest, CollectsEveryFaceAndItsEdges) {
  nbtest::PlacedSolid box = nbtest::addBox(host, kCorner, kOpposite);
  int result = 0;
  lisp::Value v = collect(box.solid, {}, 1, result);
  ASSERT_EQ(result, 1) << host.printed();
  auto top = v.listElements();
  ASSERT_TRUE(top && top->size() == 2);
  EXPECT_TRUE(lisp::lispEqual((*top)[0], nbtest::nameValue(host, box.solid), 0));
  auto faces = (*top)[1].listElements();
  ASSERT_TRUE(faces && faces->size() == 6);
  for (const lisp::Value& group : *faces) {
    auto parts = group.listElements();
    ASSERT_TRUE(parts && parts->size() == 2);
    ads_name face{(*parts)[0].ename()[0], (*parts)[0].ename()[1]};
    AcDbObjectId faceId;
    acdbGetObjectId(faceId, face);
    EXPECT_EQ(nbtest::typeName(host, faceId), "REGION");
    auto edges = (*parts)[1].listElements();
    ASSERT_TRUE(edges && edges->size() == 4);
  }
  // 6 regions and 24 lines join the box in model space.
  EXPECT_EQ(nbtest::modelSpace(host).size(), 1u + 6 + 24);
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(PickAndCollectTest, AnEntityWithoutFacesGivesNothing) {
  host.eval("(command \"_.LINE\" '(0 0 0) '(5 5 0) \"\")");
  AcDbObjectId line = host.session().database().lastEntity();
  host.clearPrinted();
  int result = -1;
  collect(line, {}, 1, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(nbtest::modelSpace(host).size(), 1u);
  EXPECT_EQ(host.printed(), "");
}

#if !defined(NB_R13)

// The world extents of what collectSubentPaths added (the faces and edges).
AcDbExtents addedExtents(HostSession& host, std::size_t before) {
  auto all = nbtest::modelSpace(host);
  AcGePoint3d lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
  for (std::size_t i = before; i < all.size(); ++i) {
    AcDbExtents e = nbtest::extents(host, all[i]);
    lo.set(std::min(lo.x, e.minPoint().x), std::min(lo.y, e.minPoint().y),
           std::min(lo.z, e.minPoint().z));
    hi.set(std::max(hi.x, e.maxPoint().x), std::max(hi.y, e.maxPoint().y),
           std::max(hi.z, e.maxPoint().z));
  }
  return AcDbExtents(lo, hi);
}

bool sameBox(const AcDbExtents& e, const AcGeMatrix3d& m) {
  AcGePoint3d a = m * kCorner, b = m * kOpposite;
  AcGePoint3d lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  AcGePoint3d hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
  AcGeTol tol;
  tol.setEqualPoint(1e-6);
  return e.minPoint().isEqualTo(lo, tol) && e.maxPoint().isEqualTo(hi, tol);
}

TEST_F(PickAndCollectTest, NestedPicksReportTheirContainers) {
  nbtest::PlacedSolid one = nbtest::boxInOneBlock(host, kCorner, kOpposite);
  Pick p = pick(nbtest::pointText(one.transform * kTopMiddle));
  ASSERT_EQ(p.code, nb::kPickDone) << host.printed();
  EXPECT_EQ(p.entity, one.solid);
  EXPECT_EQ(p.containers, (std::vector<AcDbObjectId>{one.solid, one.containers[0]}));
  EXPECT_EQ(facesAtMarker(one.solid, p.marker), 1);

  std::size_t before = nbtest::modelSpace(host).size();
  int result = 0;
  collect(one.solid, p.containers, /*transformFaces=*/1, result);
  ASSERT_EQ(result, 1);
  EXPECT_TRUE(sameBox(addedExtents(host, before), one.transform))
      << "inside one reference the faces are placed in world coordinates";
}

TEST_F(PickAndCollectTest, TwoDeepNothingIsTransformed) {
  nbtest::PlacedSolid two = nbtest::boxInTwoBlocks(host, kCorner, kOpposite);
  Pick p = pick(nbtest::pointText(two.transform * kTopMiddle));
  ASSERT_EQ(p.code, nb::kPickDone) << host.printed();
  EXPECT_EQ(p.containers,
            (std::vector<AcDbObjectId>{two.solid, two.containers[0], two.containers[1]}));
  std::size_t before = nbtest::modelSpace(host).size();
  int result = 0;
  collect(two.solid, p.containers, 1, result);
  ASSERT_EQ(result, 1);
  EXPECT_TRUE(sameBox(addedExtents(host, before), AcGeMatrix3d::kIdentity));
}

#endif

}  // namespace
