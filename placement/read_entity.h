// What placement holds during a call and gives back on every path: a solid
// open for read, the host's arrays of subentity paths, and the entities the
// host makes for subentities (new objects outside the drawing, owned by
// whoever asked for them).
#pragma once

#include <memory>

#include "host/dbobject.h"

namespace nb {

// An entity opened for read by id, closed when this goes out of scope.
class EntityReader {
 public:
  // Opens id; on a refusal prints "\nARX: Can't open entity for Read."
  // and isOpen() is false.
  explicit EntityReader(AcDbObjectId id);
  ~EntityReader();
  EntityReader(const EntityReader&) = delete;
  EntityReader& operator=(const EntityReader&) = delete;

  bool isOpen() const { return entity_ != nullptr; }
  const AcDbEntity* get() const { return entity_; }
  const AcDbEntity* operator->() const { return entity_; }

 private:
  AcDbEntity* entity_ = nullptr;
};

// The array getSubentPathsAtGsMarker hands over, delete[]d as a whole.
using PathArray = std::unique_ptr<AcDbFullSubentPath[]>;
// An entity outside the drawing that nobody else holds.
using OwnedEntity = std::unique_ptr<AcDbEntity>;

}  // namespace nb
