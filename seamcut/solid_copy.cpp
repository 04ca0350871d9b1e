// copySolidToModelSpace: the user's solid stays as it is; the seam cut works
// on this copy.
#include "frame/call_end.h"
#include "frame/drawing_helpers.h"
#include "frame/pick_subentity.h"
#include "frame/read_open.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "seamcut/solid_editing.h"

namespace nb {

namespace {

// The copy, or the first piece it explodes into (the copy and the other
// pieces are deleted); null with a message when there is none.
OwnedEntity solidOfCopy(OwnedEntity copy, bool isSolid) {
  if (isSolid) return copy;
  AcDbVoidPtrArray pieces;
  copy->explode(pieces);
  OwnedEntity first;
  for (int i = 0; i < pieces.length(); ++i) {
    OwnedEntity piece(static_cast<AcDbEntity*>(pieces[i]));
    if (i == 0) first = std::move(piece);
  }
  if (!first) ads_printf("\nARX: Can't explode solid.");
  return first;
}

int copyInto(AcDbObjectId id, AcDbObjectId& newId, bool transformFlag,
             const AcGeMatrix3d& transform) {
  ReadOpen source(id, "\nARX: Can't open solid for Read.");
  if (!source.isOpen()) return endWithNil();
  AcRxObject* cloned = source->clone();
  OwnedEntity copy(AcDbEntity::cast(cloned));
  if (!copy) delete cloned;  // no copy, or one that is no entity
  const bool isSolid = source->isKindOf(AcDb3dSolid::desc());
  source.close();
  if (!copy) {
    ads_printf("\nARX: Can't copy solid.");
    return RTERROR;
  }

  OwnedEntity solid = solidOfCopy(std::move(copy), isSolid);
  if (!solid) return RTERROR;
  if (transformFlag) solid->transformBy(transform);
  appendToModelSpace(newId, solid.release());
  return RTNORM;
}

}  // namespace

int copySolidToModelSpace(AcDbObjectId id, AcDbObjectId& newId) {
  return copyInto(id, newId, false, AcGeMatrix3d::kIdentity);
}

int copySolidToModelSpace(AcDbObjectId id, AcDbObjectId& newId, bool transformFlag,
                          const AcGeMatrix3d& transform) {
  return copyInto(id, newId, transformFlag, transform);
}

}  // namespace nb
