#include "tests/emulator/picking/picking_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "emulator/modeler/modeler.h"
#include "host/dbbrep.h"

namespace picktest {

AcGeMatrix3d rotatedScaledMoved() {
  return AcGeMatrix3d::translation(AcGeVector3d(100, -40, 7)) *
         AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3)) * AcGeMatrix3d::scaling(2.0);
}

AcGeMatrix3d quarterTurnMoved() {
  return AcGeMatrix3d::translation(AcGeVector3d(0, 30, 0)) *
         AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis);
}

AcDbObjectId Drawing::addToModelSpace(AcDbEntity* entity) {
  AcDbObjectId id;
  EXPECT_EQ(session.database().addEntity(*session.database().modelSpace(), entity, id), Acad::eOk);
  entity->close();
  return id;
}

AcDbObjectId Drawing::addToBlock(const std::string& block, AcDbEntity* entity) {
  nbemu::Database& db = session.database();
  AcDbBlockTableRecord* record = db.block(block);
  if (!record) record = db.createBlock(block);
  AcDbObjectId id;
  EXPECT_EQ(db.addEntity(*record, entity, id), Acad::eOk);
  entity->close();
  return id;
}

AcDbObjectId Drawing::addBox(const AcGePoint3d& corner, const AcGePoint3d& opposite) {
  return addToModelSpace(nbemu::modeler::makeBox(corner, opposite));
}

AcDbObjectId Drawing::addBoxToBlock(const std::string& block) {
  return addToBlock(block, nbemu::modeler::makeBox({0, 0, 0}, {10, 10, 10}));
}

namespace {
AcDbBlockReference* reference(nbemu::Database& db, const std::string& block,
                              const AcGeMatrix3d& transform) {
  AcDbBlockTableRecord* record = db.block(block);
  EXPECT_NE(record, nullptr) << block;
  auto* ref = new AcDbBlockReference(AcGePoint3d::kOrigin, record->objectId());
  EXPECT_EQ(ref->setBlockTransform(transform), Acad::eOk);
  return ref;
}
}  // namespace

AcDbObjectId Drawing::insert(const std::string& block, const AcGeMatrix3d& transform) {
  return addToModelSpace(reference(session.database(), block, transform));
}

AcDbObjectId Drawing::insertInto(const std::string& into, const std::string& block,
                                 const AcGeMatrix3d& transform) {
  return addToBlock(into, reference(session.database(), block, transform));
}

std::vector<AcGeVector3d> Drawing::faceNormalsAtMarker(AcDbObjectId id, int marker) {
  std::vector<AcGeVector3d> normals;
  AcDbEntity* solid = nullptr;
  if (acdbOpenAcDbEntity(solid, id, AcDb::kForRead) != Acad::eOk) return normals;
  int count = 0;
  AcDbFullSubentPath* paths = nullptr;
  if (solid->getSubentPathsAtGsMarker(AcDb::kFaceSubentType, marker, AcGePoint3d::kOrigin,
                                      AcGeMatrix3d::kIdentity, count, paths) == Acad::eOk) {
    for (int i = 0; i < count; ++i) {
      AcDbEntity* face = solid->subentPtr(paths[i]);
      AcGeVector3d normal;
      if (auto* region = AcDbRegion::cast(face); region && region->getNormal(normal) == Acad::eOk)
        normals.push_back(normal);
      delete face;
    }
  }
  delete[] paths;
  solid->close();
  return normals;
}

bool sameDirections(std::vector<AcGeVector3d> a, std::vector<AcGeVector3d> b) {
  if (a.size() != b.size()) return false;
  const AcGeTol tol = [] {
    AcGeTol t;
    t.setEqualVector(1e-9);
    return t;
  }();
  for (const AcGeVector3d& v : a) {
    auto it = std::find_if(b.begin(), b.end(),
                           [&](const AcGeVector3d& w) { return v.isEqualTo(w, tol); });
    if (it == b.end()) return false;
    b.erase(it);
  }
  return true;
}

}  // namespace picktest
