#include "emulator/view/view_scene.h"

#include <algorithm>
#include <cstdio>

#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/picking/entity_definition.h"
#include "emulator/picking/scene_walk.h"
#include "host/dbobject.h"

namespace nbemu {

namespace {

std::string hex(AcDbObjectId id) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(id.handle()));
  return buffer;
}

std::string typeNameOf(const Database& database, AcDbObjectId id) {
  auto groups = entityDefinition(database, id);
  if (groups)
    for (const DefinitionGroup& g : *groups)
      if (g.code == 0) return g.text;
  return "";
}

bool sameStack(const AcDbObjectIdArray& ids, const std::vector<AcDbObjectId>& stack) {
  const auto n = static_cast<std::size_t>(ids.length());
  if (n != stack.size()) return false;
  bool forward = true, backward = true;
  for (std::size_t i = 0; i < n; ++i) {
    forward = forward && ids[static_cast<int>(i)] == stack[i];
    backward = backward && ids[static_cast<int>(n - 1 - i)] == stack[i];
  }
  return forward || backward;
}

bool inStack(AcDbObjectId id, const std::vector<AcDbObjectId>& stack) {
  return std::find(stack.begin(), stack.end(), id) != stack.end();
}

// Marks what highlight lights of entity.
void applyHighlight(const Highlight& h, ViewEntity& entity) {
  const AcDbSubentId& subent = h.path.subentId();
  const AcDbObjectIdArray& ids = h.path.objectIds();
  const bool whole = subent.type() == AcDb::kNullSubentType;
  bool matches = false;
  if (ids.length() > 0)
    matches = sameStack(ids, entity.stack);
  else
    matches = h.entity == entity.id && entity.stack.size() == 1;
  if (whole) {
    // A whole reference lights everything inside it.
    bool inside = inStack(h.entity, entity.stack);
    for (int i = 0; i < ids.length(); ++i) inside = inside || inStack(ids[i], entity.stack);
    if (matches || inside) entity.wholeLit = true;
    return;
  }
  if (!matches) return;
  std::vector<int>& lit =
      subent.type() == AcDb::kFaceSubentType ? entity.litFaces : entity.litEdges;
  if (subent.type() != AcDb::kFaceSubentType && subent.type() != AcDb::kEdgeSubentType) return;
  const int index = static_cast<int>(subent.index());
  if (std::find(lit.begin(), lit.end(), index) == lit.end()) lit.push_back(index);
}

ViewScene collect(Session& session, bool withMeshes) {
  ViewScene scene;
  const Ucs& ucs = session.ucs();
  scene.ucsIsWorld = ucs.isWorld();
  scene.ucsOrigin = ucs.toWorld(AcGePoint3d(0, 0, 0));
  scene.ucsX = ucs.toWorld(AcGeVector3d(1, 0, 0));
  scene.ucsY = ucs.toWorld(AcGeVector3d(0, 1, 0));
  const auto& highlights = session.display().highlights();
  Database& database = session.database();
  forEachSceneLeaf(database, [&](const SceneLeaf& leaf) {
    const Geometry* g = nbemu::geometryOf(*leaf.entity);
    if (!g || g->isEmpty()) return;
    ViewEntity entity;
    entity.id = leaf.id;
    entity.stack.push_back(leaf.id);
    entity.stack.insert(entity.stack.end(), leaf.containers.begin(), leaf.containers.end());
    entity.toWorld = leaf.toWorld;
    for (const Highlight& h : highlights) applyHighlight(h, entity);
    if (!withMeshes && !entity.wholeLit && entity.litFaces.empty() && entity.litEdges.empty())
      return;
    entity.type = typeNameOf(database, leaf.id);
    if (withMeshes) entity.mesh = meshOf(*g);
    std::sort(entity.litFaces.begin(), entity.litFaces.end());
    std::sort(entity.litEdges.begin(), entity.litEdges.end());
    scene.entities.push_back(std::move(entity));
  });
  return scene;
}

}  // namespace

std::string ViewEntity::key() const {
  std::string k;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (!k.empty()) k += "/";
    k += hex(*it);
  }
  return k;
}

ViewScene collectScene(Session& session) {
  return collect(session, true);
}

ViewScene collectHighlights(Session& session) {
  return collect(session, false);
}

}  // namespace nbemu
