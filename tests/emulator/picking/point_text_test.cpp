#include "emulator/picking/point_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PointText, ReadsPointsAsTyped) {
  struct Case {
    const char* text;
    bool ok;
    AcGePoint3d point;
  };
  const Case cases[] = {
      {"1,2,3", true, {1, 2, 3}},
      {"4,5", true, {4, 5, 0}},
      {"-1.5,+2.,.25", true, {-1.5, 2, 0.25}},
      {"1e3,-2.5E-2,0", true, {1000, -0.025, 0}},
      {" 7 , 8 ,9 ", true, {7, 8, 9}},
      {"", false, {}},
      {"5", false, {}},
      {"1,2,3,4", false, {}},
      {"1,,3", false, {}},
      {"1,2,", false, {}},
      {"a,b,c", false, {}},
      {"1,2,3x", false, {}},
      {"0x10,1,2", false, {}},
      {"inf,0,0", false, {}},
      {"1e999,0,0", false, {}},
      {".,1,2", false, {}},
      {"1e,2,3", false, {}},
      {"1 2,3", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<AcGePoint3d> p = nbemu::parsePointText(c.text);
    ASSERT_EQ(p.has_value(), c.ok);
    if (c.ok) {
      EXPECT_TRUE(p->isEqualTo(c.point));
    }
  }
}

TEST(PointText, FormatReadsBack) {
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(0.1, -1e-20, 12345.678901234),
                               AcGePoint3d(1.0 / 3, 2e300, -7)}) {
    std::optional<AcGePoint3d> back = nbemu::parsePointText(nbemu::formatPointText(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, p.x);
    EXPECT_EQ(back->y, p.y);
    EXPECT_EQ(back->z, p.z);
  }
  EXPECT_EQ(nbemu::formatPointText({0, 1.5, -2}), "0,1.5,-2");
}

}  // namespace
