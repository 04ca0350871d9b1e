#include "emulator/db/outside_objects.h"

#include <algorithm>
#include <map>

#include "host/dbobject.h"

namespace nbemu {

namespace {
OutsideObjects* g_active = nullptr;

// Below this many gone entries they are left in place.
constexpr std::size_t kCompactFrom = 1024;
}  // namespace

OutsideObjects::OutsideObjects() : previous_(g_active) {
  g_active = this;
}

OutsideObjects::~OutsideObjects() {
  if (g_active == this) g_active = previous_;
}

OutsideObjects* OutsideObjects::active() {
  return g_active;
}

void OutsideObjects::gone(const AcDbObject* object, std::uint64_t serial) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                             [](const Entry& e, std::uint64_t s) { return e.serial < s; });
  if (it == entries_.end() || it->serial != serial || it->object != object) return;
  it->object = nullptr;
  ++gone_;
  while (!entries_.empty() && !entries_.back().object) {
    entries_.pop_back();
    --gone_;
  }
  if (gone_ >= kCompactFrom && gone_ * 2 >= entries_.size()) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.object == nullptr; }),
                   entries_.end());
    gone_ = 0;
  }
}

std::string OutsideObjects::aliveSince(std::uint64_t serial) const {
  std::map<std::string, int> byClass;
  auto it = std::upper_bound(entries_.begin(), entries_.end(), serial,
                             [](std::uint64_t s, const Entry& e) { return s < e.serial; });
  for (; it != entries_.end(); ++it)
    if (it->object) ++byClass[it->object->isA()->name()];
  std::string text;
  for (const auto& [name, count] : byClass) {
    if (!text.empty()) text += ", ";
    text += name + " x" + std::to_string(count);
  }
  return text;
}

}  // namespace nbemu
