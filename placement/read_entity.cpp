#include "placement/read_entity.h"

#include "host/ads.h"

namespace nb {

EntityReader::EntityReader(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) == Acad::eOk && entity)
    entity_ = entity;
  else
    ads_printf("\nARX: Can't open entity for Read.");
}

EntityReader::~EntityReader() {
  if (entity_) entity_->close();
}

}  // namespace nb
