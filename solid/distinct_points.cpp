#include "solid/distinct_points.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "host/ge/gegbl.h"

namespace nb {

namespace {

// Below this many points the pairwise walk is the cheaper one.
constexpr std::size_t kPairwiseBelow = 32;
// Cells are widened for far-off points so that their numbers stay well
// inside 64 bits.
constexpr double kCellsPerUnit = 1e12;

using Cell = std::array<std::int64_t, 3>;

struct CellHash {
  std::size_t operator()(const Cell& c) const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::int64_t v : c) h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

bool keptBefore(const std::vector<AcGePoint3d>& kept, const AcGePoint3d& point) {
  for (const AcGePoint3d& earlier : kept)
    if (earlier.isEqualTo(point)) return true;
  return false;
}

std::vector<AcGePoint3d> pairwise(const std::vector<AcGePoint3d>& points) {
  std::vector<AcGePoint3d> kept;
  for (const AcGePoint3d& point : points)
    if (!keptBefore(kept, point)) kept.push_back(point);
  return kept;
}

Cell cellOf(const AcGePoint3d& point, double width) {
  return {static_cast<std::int64_t>(std::floor(point.x / width)),
          static_cast<std::int64_t>(std::floor(point.y / width)),
          static_cast<std::int64_t>(std::floor(point.z / width))};
}

}  // namespace

std::vector<AcGePoint3d> distinctPoints(const std::vector<AcGePoint3d>& points) {
  if (points.size() < kPairwiseBelow) return pairwise(points);
  double farthest = 0;
  for (const AcGePoint3d& p : points)
    farthest =
        std::fmax(farthest, std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))));
  // Two points within the tolerance lie in the same or neighbouring cells.
  const double width = std::fmax(2 * AcGeContext::gTol.equalPoint(), farthest / kCellsPerUnit);
  if (!std::isfinite(farthest) || !(width > 0)) return pairwise(points);
  std::vector<Cell> cells(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) cells[i] = cellOf(points[i], width);

  std::vector<AcGePoint3d> kept;
  std::unordered_map<Cell, std::vector<std::size_t>, CellHash> keptIn;  // indexes into kept
  keptIn.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Cell& cell = cells[i];
    bool repeat = false;
    for (std::int64_t dx = -1; dx <= 1 && !repeat; ++dx)
      for (std::int64_t dy = -1; dy <= 1 && !repeat; ++dy)
        for (std::int64_t dz = -1; dz <= 1 && !repeat; ++dz) {
          auto near = keptIn.find({cell[0] + dx, cell[1] + dy, cell[2] + dz});
          if (near == keptIn.end()) continue;
          for (std::size_t k : near->second)
            if (kept[k].isEqualTo(points[i])) {
              repeat = true;
              break;
            }
        }
    if (repeat) continue;
    keptIn[cell].push_back(kept.size());
    kept.push_back(points[i]);
  }
  return kept;
}

}  // namespace nb
