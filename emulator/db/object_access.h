// The emulator's side of a database object: its id, drawing, open state and,
// for an entity, its shape. Kept beside the object, not in it, so that the
// host headers declare only what a module may use; only the host changes it.
#pragma once

#include <cstdint>
#include <string>

#include "host/dbobject.h"

namespace nbemu {

class Geometry;  // an entity's shape in the emulator's kernel

struct ObjectState {
  AcDbObjectId id;
  AcDbDatabase* database = nullptr;
  int readers = 0;
  bool writer = false;
  bool erased = false;
  Geometry* geometry = nullptr;  // owned; entities with a shape
  AcDb::Visibility visibility = AcDb::kVisible;
  std::string name;                 // block table records
  std::uint64_t outsideSerial = 0;  // its serial among the objects outside the drawing
};

// The state of a live object (made with it, gone with it).
ObjectState& stateOf(const AcDbObject& object);

struct ObjectAccess {
  static void adopt(AcDbObject& object, AcDbObjectId id, AcDbDatabase* database) {
    ObjectState& s = stateOf(object);
    s.id = id;
    s.database = database;
  }
  static int& readers(AcDbObject& object) { return stateOf(object).readers; }
  static bool& writer(AcDbObject& object) { return stateOf(object).writer; }
  static bool& erased(AcDbObject& object) { return stateOf(object).erased; }
  static bool isOpen(const AcDbObject& object) {
    const ObjectState& s = stateOf(object);
    return s.readers > 0 || s.writer;
  }
};

// The entity's shape (null for entities without one).
inline Geometry* geometryOf(const AcDbEntity& entity) {
  return stateOf(entity).geometry;
}
// Gives the entity its shape, which it owns from now on.
void setGeometry(AcDbEntity& entity, Geometry* geometry);

}  // namespace nbemu
