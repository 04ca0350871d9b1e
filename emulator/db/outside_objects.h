// Objects alive outside the drawing. Every object starts here when it is
// made; it leaves when it is added to the drawing or deleted. What a call
// made and neither deleted nor added is a leak the host reports.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class AcDbObject;

namespace nbemu {

class OutsideObjects {
 public:
  OutsideObjects();
  ~OutsideObjects();

  // The registry of the current session (null when there is none).
  static OutsideObjects* active();

  void made(const AcDbObject* object) {
    objects_[object] = ++serial_;
    bySerial_[serial_] = object;
  }
  void gone(const AcDbObject* object) {
    auto it = objects_.find(object);
    if (it == objects_.end()) return;
    bySerial_.erase(it->second);
    objects_.erase(it);
  }

  std::uint64_t serial() const { return serial_; }
  // What is alive of the objects made after serial, as "AcDbRegion x2, ...";
  // empty when nothing is. Costs what was made since, not all that lives.
  std::string aliveSince(std::uint64_t serial) const;

 private:
  std::map<const AcDbObject*, std::uint64_t> objects_;
  std::map<std::uint64_t, const AcDbObject*> bySerial_;
  std::uint64_t serial_ = 0;
  OutsideObjects* previous_ = nullptr;
};

}  // namespace nbemu
