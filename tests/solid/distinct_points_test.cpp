// The distinct edge ends of a face: the grid must keep exactly the points
// the pairwise walk keeps, also for points a tolerance apart across cell
// borders, chains of near points, and far-off coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host/ge/gegbl.h"
#include "solid/distinct_points.h"

namespace {

std::vector<AcGePoint3d> pairwise(const std::vector<AcGePoint3d>& points) {
  std::vector<AcGePoint3d> kept;
  for (const AcGePoint3d& p : points) {
    bool repeat = false;
    for (const AcGePoint3d& k : kept) repeat = repeat || k.isEqualTo(p);
    if (!repeat) kept.push_back(p);
  }
  return kept;
}

void expectSameAsPairwise(const std::vector<AcGePoint3d>& points) {
  const std::vector<AcGePoint3d> expected = pairwise(points);
  const std::vector<AcGePoint3d> kept = nb::distinctPoints(points);
  ASSERT_EQ(kept.size(), expected.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].x, expected[i].x) << i;
    EXPECT_EQ(kept[i].y, expected[i].y) << i;
    EXPECT_EQ(kept[i].z, expected[i].z) << i;
  }
}

TEST(DistinctPoints, KeepsWhatThePairwiseWalkKeeps) {
  const double tol = AcGeContext::gTol.equalPoint();
  struct Cloud {
    const char* name;
    double scale;   // where the points lie
    double spread;  // how far a near point is moved, in tolerances
  };
  const Cloud clouds[] = {
      {"a plate's hole ends", 100, 0},
      {"ends a tolerance apart", 100, 1.0},
      {"ends just over a tolerance apart", 100, 1.5},
      {"ends on a cell border", 2 * tol * 1000, 1.0},
      {"far off", 1e9, 1.0},
  };
  std::mt19937 random(7);
  for (const Cloud& c : clouds) {
    SCOPED_TRACE(c.name);
    std::uniform_real_distribution<double> at(-c.scale, c.scale);
    std::uniform_real_distribution<double> nudge(-c.spread * tol, c.spread * tol);
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < 400; ++i) {
      AcGePoint3d p(at(random), at(random), at(random));
      if (c.scale < 1) p = AcGePoint3d(2 * tol * (i % 7), 2 * tol * (i % 5), 0);
      points.push_back(p);
      // Each end met again, as the next edge's start, maybe a little off;
      // and chains of points each near the one before.
      AcGePoint3d near = p;
      for (int k = 0; k < 3; ++k) {
        near = AcGePoint3d(near.x + nudge(random), near.y + nudge(random), near.z);
        points.push_back(near);
      }
    }
    std::shuffle(points.begin() + 200, points.end(), random);
    expectSameAsPairwise(points);
  }
}

TEST(DistinctPoints, FewPointsAndOddCoordinates) {
  expectSameAsPairwise({});
  expectSameAsPairwise({AcGePoint3d(1, 2, 3), AcGePoint3d(1, 2, 3)});
  std::vector<AcGePoint3d> odd(40, AcGePoint3d(0, 0, 0));
  odd[3] = AcGePoint3d(1e300, -1e300, 0);
  odd[9] = AcGePoint3d(-0.0, 0.0, 5e-324);
  expectSameAsPairwise(odd);
}

}  // namespace
