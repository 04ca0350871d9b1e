#include "emulator/picking/scene_index.h"

namespace nbemu {

namespace {

bool within(double value, double low, double high, double gap) {
  return value >= low - gap && value <= high + gap;
}

}  // namespace

const SceneIndex& SceneIndex::of(const Database& database) {
  static SceneIndex kept;
  if (kept.database_ != &database || kept.drawing_ != database.drawingTag() ||
      kept.revision_ != database.revision())
    kept.build(database);
  return kept;
}

void SceneIndex::build(const Database& database) {
  database_ = &database;
  drawing_ = database.drawingTag();
  revision_ = database.revision();
  leaves_.clear();
  forEachSceneLeaf(database, [&](const SceneLeaf& leaf) {
    IndexedLeaf indexed;
    if (!leaf.toWorld.inverse(indexed.toLocal, 1e-12)) return;  // a flattened reference
    indexed.scale = leaf.toWorld.scale();
    if (!(indexed.scale > 0)) return;
    std::optional<modeler::PickBox> box = modeler::pickableBox(*leaf.entity);
    if (!box) return;  // nothing of it can be picked
    indexed.box = *box;
    indexed.leaf = leaf;
    leaves_.push_back(std::move(indexed));
  });
}

std::vector<const IndexedLeaf*> SceneIndex::near(const AcGePoint3d& worldPoint,
                                                 double aperture) const {
  std::vector<const IndexedLeaf*> found;
  for (const IndexedLeaf& indexed : leaves_) {
    // Model space's own entities are in world coordinates already.
    const AcGePoint3d p =
        indexed.leaf.containers.empty() ? worldPoint : indexed.toLocal * worldPoint;
    const double gap = aperture / indexed.scale;
    const modeler::PickBox& b = indexed.box;
    if (within(p.x, b.low.x, b.high.x, gap) && within(p.y, b.low.y, b.high.y, gap) &&
        within(p.z, b.low.z, b.high.z, gap))
      found.push_back(&indexed);
  }
  return found;
}

}  // namespace nbemu
