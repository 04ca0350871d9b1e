// Walks what model space draws: every visible entity that is not erased, in
// drawing order, descending into block references to any depth. Each leaf
// (an entity that is no block reference) is seen with the references that
// hold it and the transform from its own coordinates to the world.
#pragma once

#include <functional>
#include <vector>

#include "emulator/db/database.h"
#include "host/ge/acge.h"

namespace nbemu {

struct SceneLeaf {
  AcDbObjectId id;
  const AcDbEntity* entity = nullptr;
  // The block references that hold the leaf, innermost first (empty for an
  // entity of model space).
  std::vector<AcDbObjectId> containers;
  AcGeMatrix3d toWorld;  // the leaf's coordinates to the world
};

// References nested deeper than this are not followed: a block that
// (through others) inserts itself would otherwise never end.
inline constexpr int kDeepestNesting = 64;

void forEachSceneLeaf(const Database& database, const std::function<void(const SceneLeaf&)>& visit);

}  // namespace nbemu
