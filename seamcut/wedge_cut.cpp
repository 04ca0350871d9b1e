// cutWedge: the solid is sliced at the plane through the axis and e; its
// negative half is sliced again at that plane turned by the wedge angle, so
// that the half keeps only the thin wedge at e; the rest of the half is
// united back into the solid.
//
// When the second slice leaves no rest (the whole negative half lies within
// the wedge, or the slice failed) there is nothing to unite back and the cut
// cannot be closed: it ends as a failed union does (alert 275, the pieces
// erased). When the first slice gives no negative half (the plane passes the
// solid by) it ends as a failed slice does (alert 276, the solid erased).
#include <initializer_list>

#include "frame/call_end.h"
#include "frame/drawing_helpers.h"
#include "frame/prompt_file.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "seamcut/solid_editing.h"

namespace nb {

namespace {

const char* const kCannotOpenForWrite = "\nARX: Can't open solid for Write.";

// The solid of id opened for write; null (with the message, value nil)
// when it cannot be.
AcDb3dSolid* openSolidForWrite(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) {
    endWithNil(kCannotOpenForWrite);
    return nullptr;
  }
  AcDb3dSolid* solid = AcDb3dSolid::cast(entity);
  if (!solid) {
    entity->close();
    ads_printf("AutoCAD database has changed. Object no longer a 3D-solid.");
  }
  return solid;
}

// The plane through origin with its first axis towards a and its second
// towards p: the side its normal points to is kept by a slice.
AcGePlane cuttingPlane(const AcGePoint3d& a, const AcGePoint3d& origin, const AcGePoint3d& p) {
  return AcGePlane(a, origin, p);
}

void eraseAll(std::initializer_list<AcDbObjectId> ids) {
  for (AcDbObjectId id : ids)
    if (!id.isNull()) eraseEntity(id);
}

int unionFailed(AcDbObjectId solidId, AcDbObjectId halfId, AcDbObjectId remainderId) {
  eraseAll({solidId, halfId, remainderId});
  ads_alert(readPrompt(275));
  return RTERROR;
}

}  // namespace

int cutWedge(AcDbObjectId& solidId, AcDbObjectId& wedgeId, const AcGePoint3d& a,
             const AcGePoint3d& e, const AcGePoint3d& p) {
  AcDb3dSolid* solid = openSolidForWrite(solidId);
  if (!solid) return RTERROR;
  AcDb3dSolid* half = nullptr;
  if (solid->getSlice(cuttingPlane(a, e, p), true, half) != Acad::eOk || !half) {
    delete half;
    solid->close();
    ads_alert(readPrompt(276));
    eraseEntity(solidId);
    return RTERROR;
  }
  AcDbObjectId halfId;
  appendToModelSpace(halfId, half);
  solid->close();

  AcGePoint3d turned = e;
  turned.rotateBy(kWedgeAngle, a - p, a);
  AcDb3dSolid* halfSolid = openSolidForWrite(halfId);
  if (!halfSolid) return RTERROR;
  AcDb3dSolid* rest = nullptr;
  if (halfSolid->getSlice(cuttingPlane(a, turned, p), true, rest) != Acad::eOk) {
    delete rest;
    rest = nullptr;
  }
  AcDbObjectId remainderId;
  if (rest) appendToModelSpace(remainderId, rest);
  halfSolid->close();
  if (remainderId.isNull()) return unionFailed(solidId, halfId, remainderId);

  solid = openSolidForWrite(solidId);
  if (!solid) return RTERROR;
  AcDb3dSolid* remainder = openSolidForWrite(remainderId);
  if (!remainder) {
    solid->close();
    return RTERROR;
  }
  Acad::ErrorStatus united = solid->booleanOper(AcDb::kBoolUnite, remainder);
  remainder->close();
  solid->close();
  if (united != Acad::eOk) return unionFailed(solidId, halfId, remainderId);
  wedgeId = halfId;
  return RTNORM;
}

}  // namespace nb
