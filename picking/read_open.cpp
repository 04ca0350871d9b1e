#include "picking/read_open.h"

namespace nb {

bool ReadOpen::open(AcDbObjectId id) {
  close();
  if (acdbOpenAcDbEntity(entity_, id, AcDb::kForRead) != Acad::eOk) entity_ = nullptr;
  return entity_ != nullptr;
}

void ReadOpen::close() {
  if (entity_) entity_->close();
  entity_ = nullptr;
}

}  // namespace nb
