#include "emulator/modeler/box_grid.h"

#include <algorithm>
#include <cmath>

namespace nbemu {

namespace {
constexpr int kMostPerAxis = 256;
}

BoxGrid::BoxGrid(const std::vector<Bnd_Box>& boxes) {
  Bnd_Box all;
  std::size_t used = 0;
  for (const Bnd_Box& box : boxes)
    if (!box.IsVoid()) {
      all.Add(box);
      ++used;
    }
  if (used == 0) return;
  double low[3], high[3];
  all.Get(low[0], low[1], low[2], high[0], high[1], high[2]);
  // About one cell per box, cubes where the shape is deep, fewer axes
  // where it is flat (a plate gets a grid in its plane).
  double extent[3];
  for (int k = 0; k < 3; ++k) extent[k] = std::max(high[k] - low[k], 0.0);
  double side = 0;
  bool flat[3] = {false, false, false};
  for (int pass = 0; pass < 3; ++pass) {
    double product = 1;
    int axes = 0;
    for (int k = 0; k < 3; ++k)
      if (!flat[k]) {
        product *= std::max(extent[k], 1e-12);
        ++axes;
      }
    if (axes == 0) break;
    side = std::pow(product / static_cast<double>(used), 1.0 / axes);
    bool changed = false;
    for (int k = 0; k < 3; ++k)
      if (!flat[k] && extent[k] < side) flat[k] = changed = true;
    if (!changed) break;
  }
  std::size_t cells = 1;
  for (int k = 0; k < 3; ++k) {
    origin_[k] = low[k];
    count_[k] = flat[k] || !(side > 0)
                    ? 1
                    : std::clamp(static_cast<int>(std::ceil(extent[k] / side)), 1, kMostPerAxis);
    cell_[k] = count_[k] == 1 ? std::max(extent[k], 1e-12) : extent[k] / count_[k];
    cells *= static_cast<std::size_t>(count_[k]);
  }
  cells_.resize(cells);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i].IsVoid()) continue;
    double b0[3], b1[3];
    boxes[i].Get(b0[0], b0[1], b0[2], b1[0], b1[1], b1[2]);
    int from[3], to[3];
    for (int k = 0; k < 3; ++k) cellRange(b0[k], b1[k], k, from[k], to[k]);
    for (int x = from[0]; x <= to[0]; ++x)
      for (int y = from[1]; y <= to[1]; ++y)
        for (int z = from[2]; z <= to[2]; ++z)
          cells_[(static_cast<std::size_t>(x) * count_[1] + y) * count_[2] + z].push_back(
              static_cast<int>(i + 1));
  }
}

// The cells along axis that [low, high] meets, clamped to the grid; false
// when it lies wholly outside.
bool BoxGrid::cellRange(double low, double high, int axis, int& from, int& to) const {
  const double a = (low - origin_[axis]) / cell_[axis];
  const double b = (high - origin_[axis]) / cell_[axis];
  const int last = count_[axis] - 1;
  if (b < 0 || a > count_[axis]) {
    from = 0;
    to = -1;
    return false;
  }
  from = std::clamp(static_cast<int>(std::floor(a)), 0, last);
  to = std::clamp(static_cast<int>(std::floor(b)), 0, last);
  return true;
}

std::vector<int> BoxGrid::candidates(const gp_Pnt& point, double reach) const {
  std::vector<int> found;
  if (cells_.empty()) return found;
  const double at[3] = {point.X(), point.Y(), point.Z()};
  int from[3], to[3];
  // Boxes carry their gap; a little slack keeps a box on a cell's border.
  const double slack = reach + 1e-7;
  for (int k = 0; k < 3; ++k)
    if (!cellRange(at[k] - slack, at[k] + slack, k, from[k], to[k])) return found;
  for (int x = from[0]; x <= to[0]; ++x)
    for (int y = from[1]; y <= to[1]; ++y)
      for (int z = from[2]; z <= to[2]; ++z) {
        const auto& cell = cells_[(static_cast<std::size_t>(x) * count_[1] + y) * count_[2] + z];
        found.insert(found.end(), cell.begin(), cell.end());
      }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace nbemu
