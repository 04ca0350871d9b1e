// What the picking functions hold during a call and must give back on every
// path: an entity open for read, the host's array of subentity paths, and
// the entities the host makes for subentities (new objects outside the
// drawing, owned by whoever asked for them).
#pragma once

#include <memory>

#include "host/dbobject.h"

namespace nb {

// An entity opened for read by id and closed when this goes out of scope
// (or at close()). Declare the outer object first: the inner one then
// closes before it.
class ReadOpen {
 public:
  ReadOpen() = default;
  explicit ReadOpen(AcDbObjectId id) { open(id); }
  ~ReadOpen() { close(); }
  ReadOpen(const ReadOpen&) = delete;
  ReadOpen& operator=(const ReadOpen&) = delete;

  // Closes what was open, then opens id; false when the host refuses.
  bool open(AcDbObjectId id);
  bool isOpen() const { return entity_ != nullptr; }
  const AcDbEntity* get() const { return entity_; }
  const AcDbEntity* operator->() const { return entity_; }
  void close();

 private:
  AcDbEntity* entity_ = nullptr;
};

// The array getSubentPathsAtGsMarker hands over (delete[]d as a whole).
using PathArray = std::unique_ptr<AcDbFullSubentPath[]>;
// An entity outside the drawing that nobody else holds.
using OwnedEntity = std::unique_ptr<AcDbEntity>;

}  // namespace nb
