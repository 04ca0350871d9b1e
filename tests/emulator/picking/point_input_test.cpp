// Points from the user, between coordinate systems, and snapped to ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/db/display.h"
#include "host/ads.h"
#include "tests/emulator/picking/picking_drawing.h"

namespace {

using picktest::Drawing;

AcGePoint3d fromAds(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

TEST(PointInput, GetpointAnswers) {
  struct Case {
    const char* what;
    std::vector<const char*> answers;
    int status;
    AcGePoint3d point;
  };
  const Case cases[] = {
      {"a point", {"1,2,3"}, RTNORM, {1, 2, 3}},
      {"a 2D point", {"4,-5"}, RTNORM, {4, -5, 0}},
      {"junk, then a point", {"here", "7,8,9"}, RTNORM, {7, 8, 9}},
      {"Enter", {""}, RTNONE, {}},
      {"Esc", {"<Esc>"}, RTCAN, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d;
    for (const char* a : c.answers) d.session.input().queueLine(a);
    ads_point result = {-1, -1, -1};
    ASSERT_EQ(ads_getpoint(nullptr, "\nPoint: ", result), c.status);
    if (c.status == RTNORM)
      EXPECT_TRUE(fromAds(result).isEqualTo(c.point));
    else
      EXPECT_EQ(result[0], -1);
    const bool complained = d.session.transcript().text().find(
                                "\nPoint or option keyword required.") != std::string::npos;
    EXPECT_EQ(complained, c.answers.size() > 1);
  }
}

TEST(PointInput, GetpointNotesTheRubberBand) {
  Drawing d;
  d.session.input().queueLine("1,1,0");
  ads_point base = {0, 2.5, -1};
  ads_point result;
  ASSERT_EQ(ads_getpoint(base, "\nSelect placement :", result), RTNORM);
  EXPECT_NE(d.session.transcript().text().find("\nSelect placement : [rubber band from 0,2.5,-1]"),
            std::string::npos)
      << d.session.transcript().text();
}

TEST(PointInput, TransBetweenWorldAndUcs) {
  Drawing d;
  // Origin (10,0,0), x along world y, y along world -x: z stays world z.
  d.session.ucs().set({10, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  resbuf world{}, ucs{};
  world.restype = ucs.restype = RTSHORT;
  world.resval.rint = 0;
  ucs.resval.rint = 1;
  struct Case {
    const resbuf* from;
    const resbuf* to;
    int disp;
    AcGePoint3d given, expected;
  };
  const Case cases[] = {
      {&world, &ucs, 0, {10, 5, 1}, {5, 0, 1}}, {&ucs, &world, 0, {5, 0, 1}, {10, 5, 1}},
      {&world, &ucs, 1, {0, 5, 0}, {5, 0, 0}},  // displacement: no origin shift
      {&ucs, &world, 1, {1, 0, 0}, {0, 1, 0}},  {&ucs, &ucs, 0, {3, 4, 5}, {3, 4, 5}},
  };
  for (const Case& c : cases) {
    ads_point pt = {c.given.x, c.given.y, c.given.z};
    ads_point result;
    ASSERT_EQ(ads_trans(pt, c.from, c.to, c.disp, result), RTNORM);
    EXPECT_TRUE(fromAds(result).isEqualTo(c.expected))
        << result[0] << "," << result[1] << "," << result[2];
  }
  resbuf two = world, real{};
  two.resval.rint = 2;
  real.restype = RTREAL;
  ads_point pt = {1, 2, 3};
  ads_point result;
  EXPECT_EQ(ads_trans(pt, &two, &ucs, 0, result), RTERROR);
  EXPECT_EQ(ads_trans(pt, &world, &real, 0, result), RTERROR);
  EXPECT_EQ(ads_trans(pt, nullptr, &ucs, 0, result), RTERROR);
}

TEST(PointInput, OsnapToEndPointsThroughReferences) {
  Drawing d;
  d.addBoxToBlock("PART");
  const AcGeMatrix3d toWorld = picktest::rotatedScaledMoved();
  d.insert("PART", toWorld);
  const AcGePoint3d corner = toWorld * AcGePoint3d(10, 10, 10);
  const AcGePoint3d near = corner + AcGeVector3d(0.03, -0.02, 0.01);
  for (const char* mode : {"_END", "END", "_end", "end"}) {
    SCOPED_TRACE(mode);
    ads_point pt = {near.x, near.y, near.z};
    ads_point result;
    ASSERT_EQ(ads_osnap(pt, mode, result), RTNORM);
    EXPECT_TRUE(fromAds(result).isEqualTo(corner, [] {
      AcGeTol t;
      t.setEqualPoint(1e-9);
      return t;
    }()));
  }
  // In a UCS the points come and go in it.
  d.session.ucs().set({1, 2, 3}, {0, 0, 1}, {1, 0, 0});
  const AcGePoint3d nearUcs = d.session.ucs().fromWorld(near);
  ads_point pt = {nearUcs.x, nearUcs.y, nearUcs.z};
  ads_point result;
  ASSERT_EQ(ads_osnap(pt, "_END", result), RTNORM);
  EXPECT_TRUE(d.session.ucs().toWorld(fromAds(result)).isEqualTo(corner));

  // Nothing near, or a mode it has not: RTERROR and the point as given.
  for (const char* mode : {"_END", "_MID"}) {
    SCOPED_TRACE(mode);
    const bool far = std::string(mode) == "_END";
    ads_point given = {far ? 500.0 : nearUcs.x, nearUcs.y, nearUcs.z};
    ASSERT_EQ(ads_osnap(given, mode, result), RTERROR);
    EXPECT_TRUE(fromAds(result).isEqualTo(fromAds(given)));
  }
}

}  // namespace
