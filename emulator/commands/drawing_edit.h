// What the commands share for changing the drawing: adding new entities,
// opening drawing entities for write for the length of a scope, names for
// messages, and the step from the current UCS to the world.
#pragma once

#include <string>

#include "host/dbblocks.h"

namespace nbemu {
class Session;
}

namespace nbemu::commands {

// Adds a new entity (outside the drawing) to model space and closes it;
// the null id (the entity deleted) when the drawing refuses it.
AcDbObjectId addToModelSpace(Session& session, AcDbEntity* entity);
// The same for a named block's record.
AcDbObjectId addToBlock(Session& session, AcDbBlockTableRecord& block, AcDbEntity* entity);

// A drawing entity open for write until the scope ends.
class EntityForWrite {
 public:
  EntityForWrite(Session& session, AcDbObjectId id);
  ~EntityForWrite();
  EntityForWrite(const EntityForWrite&) = delete;
  EntityForWrite& operator=(const EntityForWrite&) = delete;

  Acad::ErrorStatus status() const { return status_; }
  AcDbEntity* get() const { return entity_; }  // null when the open failed

 private:
  AcDbEntity* entity_ = nullptr;
  Acad::ErrorStatus status_;
};

// "<Entity name: 2a1>", as LISP prints the name.
std::string entityLabel(Session& session, AcDbObjectId id);

// Moves an entity built in the current UCS's coordinates to the world.
void ucsToWorld(Session& session, AcDbEntity& entity);

}  // namespace nbemu::commands
