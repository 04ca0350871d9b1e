// The emulator's state of every live object, found by the object's address:
// an open-addressed table of addresses beside a pool of states. A state
// keeps its place from its object's making to its deletion, whatever is
// made or deleted meanwhile.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "emulator/db/object_access.h"

namespace nbemu {

class ObjectStates {
 public:
  ObjectStates();
  ObjectStates(const ObjectStates&) = delete;
  ObjectStates& operator=(const ObjectStates&) = delete;

  // A new state for object, which has none.
  ObjectState& add(const AcDbObject* object);
  // Null when object has none.
  ObjectState* find(const AcDbObject* object) const;
  void remove(const AcDbObject* object);
  std::size_t size() const { return live_; }

 private:
  struct Slot {
    const AcDbObject* object = nullptr;  // null: free
    ObjectState* state = nullptr;
  };
  std::size_t home(const AcDbObject* object) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two of them, never more than half used
  std::size_t live_ = 0;
  std::deque<ObjectState> pool_;  // a deque: its elements never move
  std::vector<ObjectState*> unused_;
};

}  // namespace nbemu
