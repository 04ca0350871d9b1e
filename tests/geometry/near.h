// Comparisons of points and vectors for the geometry tests, with a message
// that shows both values.
#pragma once

#include <gtest/gtest.h>

#include "host/ge/gepnt3d.h"
#include "host/ge/gevec3d.h"

inline ::testing::AssertionResult near(const AcGePoint3d& actual, const AcGePoint3d& expected,
                                       double tol = 1e-12) {
  if (actual.distanceTo(expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tol
         << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult near(const AcGeVector3d& actual, const AcGeVector3d& expected,
                                       double tol = 1e-12) {
  return near(AcGePoint3d::kOrigin + actual, AcGePoint3d::kOrigin + expected, tol);
}
