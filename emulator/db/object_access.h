// The emulator's side of a database object: its id, drawing and open state,
// which only the host changes.
#pragma once

#include "host/dbobject.h"

namespace nbemu {

struct ObjectAccess {
  static void adopt(AcDbObject& object, AcDbObjectId id, AcDbDatabase* database) {
    object.id_ = id;
    object.database_ = database;
  }
  static int& readers(AcDbObject& object) { return object.readers_; }
  static bool& writer(AcDbObject& object) { return object.writer_; }
  static bool& erased(AcDbObject& object) { return object.erased_; }
  static bool isOpen(const AcDbObject& object) { return object.readers_ > 0 || object.writer_; }
};

}  // namespace nbemu
