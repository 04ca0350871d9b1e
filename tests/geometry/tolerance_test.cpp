/*
 * Checks the default tolerances of AcGeTol and AcGeContext::gTol, and that the point and vector
 * settings are independent.
 */
#include <gtest/gtest.h>

#include "host/ge/gegbl.h"
#include "host/ge/gepnt3d.h"

namespace {

TEST(AcGeTol, DefaultsAndGlobalAreOneTenBillionth) {
  const AcGeTol tol;
  EXPECT_EQ(tol.equalPoint(), 1e-10);
  EXPECT_EQ(tol.equalVector(), 1e-10);
  EXPECT_EQ(AcGeContext::gTol.equalPoint(), 1e-10);
  EXPECT_EQ(AcGeContext::gTol.equalVector(), 1e-10);
}

TEST(AcGeTol, SettersChangeOnlyTheirOwnTolerance) {
  AcGeTol tol;
  tol.setEqualPoint(0.5);
  EXPECT_EQ(tol.equalPoint(), 0.5);
  EXPECT_EQ(tol.equalVector(), 1e-10);
  tol.setEqualVector(0.005);
  EXPECT_EQ(tol.equalVector(), 0.005);
  // The points are 0.4 apart: equal under the tolerance of 0.5, different under the default of
  // 1e-10.
  const AcGePoint3d a(0, 0, 0), b(0.4, 0, 0);
  EXPECT_TRUE(a.isEqualTo(b, tol));
  EXPECT_FALSE(a.isEqualTo(b));
}

}  // namespace
