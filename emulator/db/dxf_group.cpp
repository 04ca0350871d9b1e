#include "emulator/db/dxf_group.h"

namespace nbemu {

DxfGroup DxfGroup::name(short code, AcDbObjectId id) {
  DxfGroup g;
  g.code = code;
  g.kind = Kind::kName;
  g.id = id;
  return g;
}

DxfGroup DxfGroup::ofText(short code, std::string text) {
  DxfGroup g;
  g.code = code;
  g.kind = Kind::kText;
  g.text = std::move(text);
  return g;
}

DxfGroup DxfGroup::ofPoint(short code, const AcGePoint3d& point) {
  DxfGroup g;
  g.code = code;
  g.kind = Kind::kPoint;
  g.point = point;
  return g;
}

DxfGroup DxfGroup::ofInt(short code, std::int32_t value) {
  DxfGroup g;
  g.code = code;
  g.kind = Kind::kInt;
  g.integer = value;
  return g;
}

DxfGroup DxfGroup::ofReal(short code, double value) {
  DxfGroup g;
  g.code = code;
  g.kind = Kind::kReal;
  g.real = value;
  return g;
}

bool dxfKindOf(int code, DxfGroup::Kind& kind) {
  using K = DxfGroup::Kind;
  struct Range {
    int low, high;
    K kind;
  };
  static constexpr Range kRanges[] = {
      {-5, -1, K::kName},      {-4, -4, K::kText},     {0, 9, K::kText},
      {10, 39, K::kPoint},     {40, 59, K::kReal},     {60, 99, K::kInt},
      {100, 109, K::kText},    {110, 139, K::kPoint},  {140, 149, K::kReal},
      {160, 179, K::kInt},     {210, 239, K::kPoint},  {270, 289, K::kInt},
      {290, 299, K::kInt},     {300, 309, K::kText},   {310, 319, K::kText},
      {320, 369, K::kName},    {370, 389, K::kInt},    {390, 399, K::kName},
      {400, 409, K::kInt},     {410, 419, K::kText},   {420, 429, K::kInt},
      {430, 439, K::kText},    {440, 459, K::kInt},    {460, 469, K::kReal},
      {470, 479, K::kText},    {999, 1009, K::kText},  {1010, 1019, K::kPoint},
      {1020, 1039, K::kPoint}, {1040, 1042, K::kReal}, {1070, 1071, K::kInt},
  };
  // -4 sits inside the name range: look at it first.
  if (code == -4) {
    kind = K::kText;
    return true;
  }
  for (const Range& r : kRanges) {
    if (code >= r.low && code <= r.high) {
      kind = r.kind;
      return true;
    }
  }
  return false;
}

}  // namespace nbemu
