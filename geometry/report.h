// Messages for misuse the geometry classes answer with a defined value.
#pragma once

namespace nbge {

// "nbge: <where>: index <index> out of range" on stderr.
void reportBadIndex(const char* where, int index);
// "nbge: <where>: <what>" on stderr.
void report(const char* where, const char* what);

// The coordinate of index (0 x, 1 y, 2 z) of a point or vector; a bad index
// is reported and gives z.
template <typename Xyz>
auto& coordinate(Xyz& xyz, int index, const char* where) {
  switch (index) {
    case 0:
      return xyz.x;
    case 1:
      return xyz.y;
    case 2:
      return xyz.z;
    default:
      reportBadIndex(where, index);
      return xyz.z;
  }
}

}  // namespace nbge
