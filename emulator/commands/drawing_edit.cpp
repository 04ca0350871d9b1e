#include "emulator/commands/drawing_edit.h"

#include "emulator/core/session.h"
#include "emulator/lisp/printer.h"
#include "emulator/lisp/value.h"

namespace nbemu::commands {

AcDbObjectId addToBlock(Session& session, AcDbBlockTableRecord& block, AcDbEntity* entity) {
  AcDbObjectId id;
  if (session.database().addEntity(block, entity, id) != Acad::eOk) {
    delete entity;
    return AcDbObjectId::kNull;
  }
  entity->close();
  return id;
}

AcDbObjectId addToModelSpace(Session& session, AcDbEntity* entity) {
  AcDbBlockTableRecord* modelSpace = session.database().modelSpace();
  if (!modelSpace) {
    delete entity;
    return AcDbObjectId::kNull;
  }
  return addToBlock(session, *modelSpace, entity);
}

EntityForWrite::EntityForWrite(Session& session, AcDbObjectId id) {
  AcDbObject* object = nullptr;
  status_ = session.database().open(object, id, AcDb::kForWrite, false);
  if (status_ != Acad::eOk) return;
  entity_ = AcDbEntity::cast(object);
  if (!entity_) {
    object->close();
    status_ = Acad::eNotApplicable;
  }
}

EntityForWrite::~EntityForWrite() {
  if (entity_) entity_->close();
}

std::string entityLabel(Session& session, AcDbObjectId id) {
  ads_name name;
  session.database().nameOf(id, name);
  return lisp::prin1(lisp::makeEname(name[0], name[1]));
}

void ucsToWorld(Session& session, AcDbEntity& entity) {
  if (!session.ucs().isWorld()) entity.transformBy(session.ucs().ucsToWorld());
}

}  // namespace nbemu::commands
