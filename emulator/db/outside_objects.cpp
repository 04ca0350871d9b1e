#include "emulator/db/outside_objects.h"

#include "host/dbobject.h"

namespace nbemu {

namespace {
OutsideObjects* g_active = nullptr;
}

OutsideObjects::OutsideObjects() : previous_(g_active) {
  g_active = this;
}

OutsideObjects::~OutsideObjects() {
  if (g_active == this) g_active = previous_;
}

OutsideObjects* OutsideObjects::active() {
  return g_active;
}

std::string OutsideObjects::aliveSince(std::uint64_t serial) const {
  std::map<std::string, int> byClass;
  for (auto it = bySerial_.upper_bound(serial); it != bySerial_.end(); ++it)
    ++byClass[it->second->isA()->name()];
  std::string text;
  for (const auto& [name, count] : byClass) {
    if (!text.empty()) text += ", ";
    text += name + " x" + std::to_string(count);
  }
  return text;
}

}  // namespace nbemu
