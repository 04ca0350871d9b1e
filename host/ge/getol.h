// AcGeTol: how close two points (equalPoint) or two vectors (equalVector)
// must be to count as equal. Both default to 1e-10.
#pragma once

#include "host/ge/geexport.h"

class NB_GE_API AcGeTol {
 public:
  constexpr AcGeTol() = default;

  constexpr double equalPoint() const { return equalPoint_; }
  constexpr double equalVector() const { return equalVector_; }
  // A negative tolerance makes no sense; it is stored as its magnitude.
  void setEqualPoint(double value) { equalPoint_ = value < 0.0 ? -value : value; }
  void setEqualVector(double value) { equalVector_ = value < 0.0 ? -value : value; }

 private:
  double equalPoint_ = 1e-10;
  double equalVector_ = 1e-10;
};
