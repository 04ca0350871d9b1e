// The block table, its records (model space and the named blocks), and the
// current drawing.
#include "emulator/core/rx_define.h"
#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "host/dbblocks.h"

NB_RX_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbObject)
NB_RX_DEFINE_MEMBERS(AcDbBlockTable, AcDbObject)

namespace {
nbemu::Database& drawing() {
  return nbemu::Session::current().database();
}
}  // namespace

AcDbDatabase::~AcDbDatabase() = default;

AcDbDatabase* acdbCurDwg() {
  return &drawing();
}

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;

const char* AcDbBlockTableRecord::name() const {
  return nbemu::stateOf(*this).name.c_str();
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (nbemu::Session::current().faults().shouldFail("appendAcDbEntity")) return Acad::eOutOfMemory;
  return drawing().addEntity(*this, entity, id);
}

AcDbObjectIdArray AcDbBlockTableRecord::entityIds() const {
  AcDbObjectIdArray ids;
  for (AcDbObjectId id : drawing().entitiesOf(*this)) ids.append(id);
  return ids;
}

AcDbBlockTable::AcDbBlockTable() = default;

Acad::ErrorStatus AcDbBlockTable::getAt(const char* name, AcDbBlockTableRecord*& record,
                                        AcDb::OpenMode mode) const {
  record = nullptr;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = getAt(name, id); es != Acad::eOk) return es;
  AcDbObject* object = nullptr;
  Acad::ErrorStatus es = drawing().open(object, id, mode, false);
  record = static_cast<AcDbBlockTableRecord*>(object);
  return es;
}

Acad::ErrorStatus AcDbBlockTable::getAt(const char* name, AcDbObjectId& id) const {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  AcDbBlockTableRecord* block = name ? drawing().block(name) : nullptr;
  if (!block) return Acad::eKeyNotFound;
  id = block->objectId();
  return Acad::eOk;
}

bool AcDbBlockTable::has(const char* name) const {
  return name && drawing().block(name) != nullptr;
}
