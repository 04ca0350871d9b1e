// AcDbBlockReference: a block's entities placed by one transform. What it
// answers about its contents it takes from the block's entities through the
// drawing.
#include <algorithm>
#include <vector>

#include "emulator/core/rx_define.h"
#include "emulator/core/session.h"
#include "emulator/db/entities/block_reference_parts.h"
#include "emulator/modeler/modeler.h"
#include "host/dbblocks.h"

NB_RX_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity)

AcDbBlockReference::AcDbBlockReference() = default;

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : block_(blockTableRecord) {
  transform_.setToTranslation(position.asVector());
}

AcDbObjectId AcDbBlockReference::blockTableRecord() const {
  return block_;
}

AcGePoint3d AcDbBlockReference::position() const {
  return AcGePoint3d::kOrigin + transform_.translation();
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  return transform_;
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& transform) {
  if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  if (transform.isSingular()) return Acad::eInvalidInput;
  transform_ = transform;
  return Acad::eOk;
}

namespace nbemu {

namespace {
// The block's entities, read without opening them; none outside a session
// or for an unknown block.
std::vector<const AcDbEntity*> contentsOf(const AcDbBlockReference& reference) {
  std::vector<const AcDbEntity*> entities;
  if (!Session::exists()) return entities;
  Database& db = Session::current().database();
  const auto* block = AcDbBlockTableRecord::cast(db.peek(reference.blockTableRecord()));
  if (!block) return entities;
  for (AcDbObjectId id : db.entitiesOf(*block))
    if (const AcDbEntity* entity = db.peekEntity(id)) entities.push_back(entity);
  return entities;
}

// A copy of entity moved by the reference's transform; null when it cannot
// be made.
AcDbEntity* placedCopy(const AcDbEntity& entity, const AcGeMatrix3d& transform) {
  AcDbEntity* copy = modeler::cloneEntity(entity);
  if (copy && copy->transformBy(transform) != Acad::eOk) {
    delete copy;
    copy = nullptr;
  }
  return copy;
}
}  // namespace

Acad::ErrorStatus referencePathsAtMarker(const AcDbBlockReference&, AcDb::SubentType type,
                                         int gsMark, const AcGePoint3d& pickPoint,
                                         const AcGeMatrix3d& viewXform, int& numPaths,
                                         AcDbFullSubentPath*& subentPaths, int numInserts,
                                         AcDbObjectId* entAndInsertStack) {
  numPaths = 0;
  subentPaths = nullptr;
  if (gsMark < 1) return Acad::eInvalidInput;
  // Without the stack the reference cannot tell which nested entity is meant.
  if (numInserts < 1 || !entAndInsertStack) return Acad::eNotApplicable;
  AcDbEntity* innermost = nullptr;
  if (Acad::ErrorStatus es = acdbOpenAcDbEntity(innermost, entAndInsertStack[0], AcDb::kForRead);
      es != Acad::eOk)
    return es;
  Acad::ErrorStatus es = innermost->getSubentPathsAtGsMarker(type, gsMark, pickPoint, viewXform,
                                                             numPaths, subentPaths);
  innermost->close();
  AcDbObjectIdArray stack;
  for (int i = 0; i <= numInserts; ++i) stack.append(entAndInsertStack[i]);
  for (int i = 0; i < numPaths; ++i) subentPaths[i].objectIds() = stack;
  return es;
}

Acad::ErrorStatus explodeReference(const AcDbBlockReference& reference,
                                   AcDbVoidPtrArray& entitySet) {
  for (const AcDbEntity* entity : contentsOf(reference))
    if (AcDbEntity* copy = placedCopy(*entity, reference.blockTransform())) entitySet.append(copy);
  return Acad::eOk;
}

Acad::ErrorStatus referenceExtents(const AcDbBlockReference& reference, AcDbExtents& extents) {
  bool any = false;
  AcGePoint3d low, high;
  for (const AcDbEntity* entity : contentsOf(reference)) {
    AcDbEntity* copy = placedCopy(*entity, reference.blockTransform());
    AcDbExtents part;
    if (copy && copy->getGeomExtents(part) == Acad::eOk) {
      const AcGePoint3d& a = part.minPoint();
      const AcGePoint3d& b = part.maxPoint();
      if (!any) {
        low = a;
        high = b;
      } else {
        low.set(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
        high.set(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
      }
      any = true;
    }
    delete copy;
  }
  if (!any) return Acad::eNotApplicable;
  extents.set(low, high);
  return Acad::eOk;
}

}  // namespace nbemu
