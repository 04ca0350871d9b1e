// AcDbObject: opening state, closing, erasing.
#include "emulator/core/rx_define.h"
#include "emulator/core/session.h"
#include "emulator/db/database.h"
#include "emulator/db/object_access.h"
#include "emulator/db/outside_objects.h"
#include "emulator/modeler/modeler.h"
#include "host/dbobject.h"

NB_RX_DEFINE_MEMBERS(AcDbObject, AcRxObject)

AcDbObject::AcDbObject() {
  if (auto* outside = nbemu::OutsideObjects::active()) outside->made(this);
}

AcDbObject::~AcDbObject() {
  if (auto* outside = nbemu::OutsideObjects::active()) outside->gone(this);
}

AcDbObjectId AcDbObject::objectId() const {
  return id_;
}

AcDbDatabase* AcDbObject::database() const {
  return database_;
}

Acad::ErrorStatus AcDbObject::close() {
  if (id_.isNull()) return Acad::eNotInDatabase;
  if (!writer_ && readers_ == 0) return Acad::eWasNotOpenForRead;
  auto& database = *static_cast<nbemu::Database*>(database_);
  if (writer_) {
    writer_ = false;
    database.touch();  // what a writer changed shows from now on
    if (const auto* entity = AcDbEntity::cast(this)) nbemu::modeler::prepareForQueries(*entity);
  } else {
    --readers_;
  }
  if (readers_ == 0 && !writer_) database.noteClosed(id_);
  // A refused close still ends the open, so that the host's check after the
  // call reports only opens that were really left.
  if (nbemu::Session::exists() && nbemu::Session::current().faults().shouldFail("close"))
    return Acad::eNotApplicable;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!id_.isNull() && !writer_) return Acad::eNotOpenForWrite;
  if (erasing && erased_) return Acad::eWasErased;
  erased_ = erasing;
  return Acad::eOk;
}

bool AcDbObject::isErased() const {
  return erased_;
}
bool AcDbObject::isReadEnabled() const {
  return id_.isNull() || readers_ > 0 || writer_;
}
bool AcDbObject::isWriteEnabled() const {
  return id_.isNull() || writer_;
}
bool AcDbObject::isNewObject() const {
  return id_.isNull();
}

AcRxObject* AcDbObject::clone() const {
  return nullptr;
}

Acad::ErrorStatus AcDbObject::assertWriteEnabled() const {
  return isWriteEnabled() ? Acad::eOk : Acad::eNotOpenForWrite;
}
