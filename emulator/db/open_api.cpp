// Opening objects by id.
#include "emulator/core/session.h"
#include "host/dbobject.h"

Acad::ErrorStatus acdbOpenObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased) {
  return nbemu::Session::current().database().open(object, id, mode, openErased);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  entity = nullptr;
  nbemu::Database& db = nbemu::Session::current().database();
  AcDbObject* peeked = db.peek(id);
  // Only entities: a block table record is refused before it is opened.
  if (peeked && !peeked->isKindOf(AcDbEntity::desc())) return Acad::eNotApplicable;
  AcDbObject* object = nullptr;
  Acad::ErrorStatus es = db.open(object, id, mode, openErased);
  entity = static_cast<AcDbEntity*>(object);
  return es;
}
