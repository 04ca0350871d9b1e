#include "frame/drawing_helpers.h"

#if !defined(NB_R13)
#include "host/actrans.h"
#endif
#include "host/ads.h"
#include "host/dbblocks.h"

namespace nb {

int appendToModelSpace(AcDbObjectId& newId, AcDbEntity* entity) {
  if (!entity) return 0;
  AcDbBlockTable* table = nullptr;
  acdbCurDwg()->getBlockTable(table, AcDb::kForRead);
  AcDbBlockTableRecord* modelSpace = nullptr;
  if (table) table->getAt("*MODEL_SPACE", modelSpace, AcDb::kForWrite);
  AcDbObjectId id = newId;
  bool added = modelSpace && modelSpace->appendAcDbEntity(id, entity) == Acad::eOk;
  if (table) table->close();
  if (added) {
    newId = id;
    entity->close();
  } else {
    delete entity;  // refused: it would belong to nobody
  }
  if (modelSpace) modelSpace->close();
  return 0;
}

int eraseEntity(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) {
    ads_printf("\nARX: Can't open entity for Write.");
    return 0;
  }
  entity->erase(true);
  entity->close();
  return 1;
}

void flushGraphics() {
#if !defined(NB_R13)
  if (AcTransactionManager* manager = acTransactionManagerPtr()) manager->flushGraphics();
#endif
}

void toAdsPoint(ads_point destination, const AcGePoint3d& point) {
  destination[0] = point.x;
  destination[1] = point.y;
  destination[2] = point.z;
}

void toAdsPoint(ads_point destination, const AcGeVector3d& vector) {
  destination[0] = vector.x;
  destination[1] = vector.y;
  destination[2] = vector.z;
}

void copyAdsPoint(ads_point destination, const ads_point source) {
  destination[0] = source[0];
  destination[1] = source[1];
  destination[2] = source[2];
}

}  // namespace nb
