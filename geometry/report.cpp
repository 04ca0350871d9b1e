#include "geometry/report.h"

#include <cstdio>

namespace nbge {

void reportBadIndex(const char* where, int index) {
  std::fprintf(stderr, "nbge: %s: index %d out of range\n", where, index);
}

void report(const char* where, const char* what) {
  std::fprintf(stderr, "nbge: %s: %s\n", where, what);
}

}  // namespace nbge
