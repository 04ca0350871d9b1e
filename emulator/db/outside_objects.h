// Objects alive outside the drawing. Every object starts here when it is
// made; it leaves when it is added to the drawing or deleted. What a call
// made and neither deleted nor added is a leak the host reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AcDbObject;

namespace nbemu {

class OutsideObjects {
 public:
  OutsideObjects();
  ~OutsideObjects();
  OutsideObjects(const OutsideObjects&) = delete;
  OutsideObjects& operator=(const OutsideObjects&) = delete;

  // The registry of the current session (null when there is none).
  static OutsideObjects* active();

  // Notes a new object; its serial, which the object keeps for gone().
  std::uint64_t made(const AcDbObject* object) {
    entries_.push_back(Entry{++serial_, object});
    return serial_;
  }
  // The object of that serial has left (an object this registry does not
  // hold, as one made in another session, is no matter).
  void gone(const AcDbObject* object, std::uint64_t serial);

  std::uint64_t serial() const { return serial_; }
  // What is alive of the objects made after serial, as "AcDbRegion x2, ...";
  // empty when nothing is. Costs what was made since, not all that lives.
  std::string aliveSince(std::uint64_t serial) const;

 private:
  struct Entry {
    std::uint64_t serial;
    const AcDbObject* object;  // null once gone
  };
  // Entries by ascending serial, made in order: a search, no tree. The gone
  // are dropped from the end at once and from the rest in bulk.
  std::vector<Entry> entries_;
  std::size_t gone_ = 0;  // null entries among entries_
  std::uint64_t serial_ = 0;
  OutsideObjects* previous_ = nullptr;
};

}  // namespace nbemu
