#include "frame/read_open.h"

#include "host/ads.h"

namespace nb {

const char* const kCannotOpenForRead = "\nARX: Can't open entity for Read.";

bool ReadOpen::open(AcDbObjectId id, const char* failure) {
  close();
  if (acdbOpenAcDbEntity(entity_, id, AcDb::kForRead) != Acad::eOk) entity_ = nullptr;
  if (!entity_ && failure) ads_printf("%s", failure);
  return entity_ != nullptr;
}

Acad::ErrorStatus ReadOpen::close() {
  Acad::ErrorStatus es = entity_ ? entity_->close() : Acad::eOk;
  entity_ = nullptr;
  return es;
}

bool PickOpen::open(const Pick& pick, const char* entityFailure) {
  close();
  if (!outer_.open(pick.outermostId(), kCannotOpenForRead)) return false;
  if (entity_.open(pick.entityId, entityFailure)) return true;
  outer_.close();
  return false;
}

void PickOpen::close() {
  entity_.close();
  outer_.close();
}

}  // namespace nb
