// Boxes of a shape's faces or edges sorted into a grid of cells, so that the
// boxes near a point are found by looking at the cells around it: a query
// costs what lies near the point, not what the shape holds.
#pragma once

#include <vector>

#include <Bnd_Box.hxx>
#include <gp_Pnt.hxx>

namespace nbemu {

class BoxGrid {
 public:
  BoxGrid() = default;
  // boxes[i] belongs to subentity i + 1; void boxes are left out.
  explicit BoxGrid(const std::vector<Bnd_Box>& boxes);

  // The subentities whose cells the point's surroundings (within reach)
  // touch, ascending and each once: a superset of the boxes near it.
  std::vector<int> candidates(const gp_Pnt& point, double reach) const;

 private:
  bool cellRange(double low, double high, int axis, int& from, int& to) const;

  double origin_[3] = {0, 0, 0};
  double cell_[3] = {1, 1, 1};
  int count_[3] = {0, 0, 0};
  std::vector<std::vector<int>> cells_;
};

}  // namespace nbemu
