#include "emulator/db/object_states.h"

namespace nbemu {

namespace {
constexpr std::size_t kFirstSlots = std::size_t{1} << 14;
}

ObjectStates::ObjectStates() : slots_(kFirstSlots) {}

std::size_t ObjectStates::home(const AcDbObject* object) const {
  // Objects lie 16 bytes apart at least: the low bits say nothing.
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object) >> 4);
  return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1);
}

ObjectState& ObjectStates::add(const AcDbObject* object) {
  if ((live_ + 1) * 2 > slots_.size()) grow();
  ObjectState* state = nullptr;
  if (!unused_.empty()) {
    state = unused_.back();
    unused_.pop_back();
  } else {
    state = &pool_.emplace_back();
  }
  std::size_t i = home(object);
  while (slots_[i].object) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = Slot{object, state};
  ++live_;
  return *state;
}

ObjectState* ObjectStates::find(const AcDbObject* object) const {
  for (std::size_t i = home(object);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (slot.object == object) return slot.state;
    if (!slot.object) return nullptr;
  }
}

void ObjectStates::remove(const AcDbObject* object) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(object);
  while (slots_[i].object != object) {
    if (!slots_[i].object) return;
    i = (i + 1) & mask;
  }
  *slots_[i].state = ObjectState();
  unused_.push_back(slots_[i].state);
  --live_;
  // Close the gap: move up each later slot of the run that may not lie
  // before its home, so that no search stops short at the freed slot.
  for (std::size_t j = (i + 1) & mask; slots_[j].object; j = (j + 1) & mask) {
    const std::size_t want = home(slots_[j].object);
    const bool between = i <= j ? (i < want && want <= j) : (i < want || want <= j);
    if (between) continue;
    slots_[i] = slots_[j];
    i = j;
  }
  slots_[i] = Slot();
}

void ObjectStates::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (!slot.object) continue;
    std::size_t i = home(slot.object);
    while (slots_[i].object) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
  }
}

}  // namespace nbemu
