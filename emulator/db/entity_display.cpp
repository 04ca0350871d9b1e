// What an entity asks of the display: highlight and visibility.
#include "emulator/core/rx_define.h"
#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "host/dbobject.h"

NB_RX_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

namespace {
nbemu::Display* display() {
  return nbemu::Session::exists() ? &nbemu::Session::current().display() : nullptr;
}
}  // namespace

Acad::ErrorStatus AcDbEntity::highlight(const AcDbFullSubentPath& path, bool) const {
  if (auto* d = display()) d->highlight(objectId(), path);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::unhighlight(const AcDbFullSubentPath& path, bool) const {
  if (auto* d = display()) d->unhighlight(objectId(), path);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool) {
  if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  // Subentities have no visibility of their own here: the entity's covers them.
  nbemu::stateOf(*this).visibility = visibility;
  return Acad::eOk;
}

AcDb::Visibility AcDbEntity::visibility() const {
  return nbemu::stateOf(*this).visibility;
}
