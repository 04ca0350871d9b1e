// What a pick asks of the drawing, kept while the drawing is unchanged:
// each drawn leaf with its transform to its own coordinates and a box
// around all it can be picked at. A pick then asks only the leaves whose
// box comes within the aperture, instead of every entity of the drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/db/database.h"
#include "emulator/modeler/modeler.h"
#include "emulator/picking/scene_walk.h"
#include "host/ge/acge.h"

namespace nbemu {

struct IndexedLeaf {
  SceneLeaf leaf;
  AcGeMatrix3d toLocal;  // world to the leaf's coordinates
  double scale = 1;      // the leaf's length per world length, inverted
  modeler::PickBox box;  // in the leaf's coordinates
};

class SceneIndex {
 public:
  // The index of database as it is now: the one kept when neither the
  // drawing nor its revision changed since it was made.
  static const SceneIndex& of(const Database& database);

  // The leaves, in drawing order, that may be hit within aperture (world
  // units) of worldPoint.
  std::vector<const IndexedLeaf*> near(const AcGePoint3d& worldPoint, double aperture) const;

 private:
  void build(const Database& database);

  const Database* database_ = nullptr;
  std::int32_t drawing_ = 0;
  std::uint64_t revision_ = 0;
  std::vector<IndexedLeaf> leaves_;
};

}  // namespace nbemu
