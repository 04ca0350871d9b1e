// Entities held open for read during a call, closed on every path: one
// entity, or a pick's outermost entity and its picked entity together.
#pragma once

#include "frame/pick_subentity.h"
#include "host/dbobject.h"

namespace nb {

// The message of a refused open for read.
extern const char* const kCannotOpenForRead;  // "\nARX: Can't open entity for Read."

// An entity opened for read by id and closed when this goes out of scope
// (or at close()).
class ReadOpen {
 public:
  ReadOpen() = default;
  // failure: printed when the host refuses (null: nothing printed).
  explicit ReadOpen(AcDbObjectId id, const char* failure = nullptr) { open(id, failure); }
  ~ReadOpen() { close(); }
  ReadOpen(const ReadOpen&) = delete;
  ReadOpen& operator=(const ReadOpen&) = delete;

  // Closes what was open, then opens id; false when the host refuses.
  bool open(AcDbObjectId id, const char* failure = nullptr);
  bool isOpen() const { return entity_ != nullptr; }
  const AcDbEntity* get() const { return entity_; }
  const AcDbEntity* operator->() const { return entity_; }
  // The host's status of the close (eOk when nothing was open).
  Acad::ErrorStatus close();

 private:
  AcDbEntity* entity_ = nullptr;
};

// A pick's outermost entity and its picked entity, both open for read (two
// opens even when they are one entity); the picked one closes first.
class PickOpen {
 public:
  // False when either refuses: the outermost's refusal prints
  // kCannotOpenForRead, the picked entity's prints entityFailure; nothing
  // stays open then.
  bool open(const Pick& pick, const char* entityFailure = kCannotOpenForRead);
  void close();

  const AcDbEntity& outer() const { return *outer_.get(); }
  const AcDbEntity& entity() const { return *entity_.get(); }

 private:
  ReadOpen outer_;  // declared first: destroyed last
  ReadOpen entity_;
};

}  // namespace nb
