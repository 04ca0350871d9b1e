// One group of an entity's definition list as the host exchanges it: a
// group code and its value, whose kind follows from the code.
#pragma once

#include <cstdint>
#include <string>

#include "host/acdb.h"
#include "host/ge/acge.h"

namespace nbemu {

struct DxfGroup {
  enum class Kind { kName, kText, kPoint, kInt, kReal };
  short code = 0;
  Kind kind = Kind::kText;
  AcDbObjectId id;  // kName
  std::string text;
  AcGePoint3d point;
  std::int32_t integer = 0;
  double real = 0;

  static DxfGroup name(short code, AcDbObjectId id);
  static DxfGroup ofText(short code, std::string text);
  static DxfGroup ofPoint(short code, const AcGePoint3d& point);
  static DxfGroup ofInt(short code, std::int32_t value);
  static DxfGroup ofReal(short code, double value);
};

// The kind of value code carries, by the exchange format's code ranges;
// false for a code the format does not define.
bool dxfKindOf(int code, DxfGroup::Kind& kind);

}  // namespace nbemu
