#include "emulator/picking/scene_walk.h"

#include "host/dbblocks.h"

namespace nbemu {

namespace {

bool isDrawn(const AcDbEntity* entity) {
  return entity && !entity->isErased() && entity->visibility() == AcDb::kVisible;
}

void walkBlock(const Database& database, const AcDbBlockTableRecord& block, SceneLeaf& leaf,
               int depth, const std::function<void(const SceneLeaf&)>& visit) {
  const AcGeMatrix3d blockToWorld = leaf.toWorld;
  for (AcDbObjectId id : database.entitiesOf(block)) {
    const AcDbEntity* entity = database.peekEntity(id);
    if (!isDrawn(entity)) continue;
    const AcDbBlockReference* reference = AcDbBlockReference::cast(entity);
    if (!reference) {
      leaf.id = id;
      leaf.entity = entity;
      leaf.toWorld = blockToWorld;
      visit(leaf);
      continue;
    }
    if (depth >= kDeepestNesting) continue;
    const AcDbBlockTableRecord* inner =
        AcDbBlockTableRecord::cast(database.peek(reference->blockTableRecord()));
    if (!inner) continue;
    // Containers are kept outermost first while walking; forEachSceneLeaf
    // hands each leaf a copy turned round.
    leaf.containers.push_back(id);
    leaf.toWorld = blockToWorld * reference->blockTransform();
    walkBlock(database, *inner, leaf, depth + 1, visit);
    leaf.containers.pop_back();
  }
  leaf.toWorld = blockToWorld;
}

}  // namespace

void forEachSceneLeaf(const Database& database,
                      const std::function<void(const SceneLeaf&)>& visit) {
  const AcDbBlockTableRecord* modelSpace = database.modelSpace();
  if (!modelSpace) return;
  SceneLeaf walking;
  walkBlock(database, *modelSpace, walking, 0, [&](const SceneLeaf& leaf) {
    SceneLeaf seen = leaf;
    seen.containers.assign(leaf.containers.rbegin(), leaf.containers.rend());
    visit(seen);
  });
}

}  // namespace nbemu
