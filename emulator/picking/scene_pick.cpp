#include "emulator/picking/scene_pick.h"

#include "emulator/core/session.h"
#include "emulator/modeler/modeler.h"
#include "emulator/picking/scene_index.h"

namespace nbemu {

namespace {

// An edge hit beats any face hit; then the smaller distance. Equal ones
// keep the earlier (drawing order).
bool betterThan(const ScenePick& candidate, const ScenePick& best) {
  if (candidate.onEdge != best.onEdge) return candidate.onEdge;
  return candidate.distance < best.distance;
}

}  // namespace

std::optional<ScenePick> pickScene(const Database& database, const AcGePoint3d& worldPoint,
                                   double aperture, bool wireframe) {
  std::optional<ScenePick> best;
  for (const IndexedLeaf* indexed : SceneIndex::of(database).near(worldPoint, aperture)) {
    const SceneLeaf& leaf = indexed->leaf;
    const AcGeMatrix3d& toLocal = indexed->toLocal;
    const double scale = indexed->scale;
    std::optional<modeler::PickHit> hit;
    try {
      // Once a face lies under the point itself, only an edge can do better.
      const bool edgesOnly = best && !best->onEdge && best->distance == 0;
      hit = modeler::pickOnEntity(*leaf.entity, toLocal * worldPoint, aperture / scale, wireframe,
                                  edgesOnly);
    } catch (...) {
      continue;  // the kernel gave up on this entity: it is not under the point
    }
    if (!hit) continue;
    ScenePick pick;
    pick.innermost = leaf.id;
    pick.containers = leaf.containers;
    pick.topLevel = leaf.containers.empty() ? leaf.id : leaf.containers.back();
    pick.toWorld = leaf.toWorld;
    pick.marker = hit->marker;
    pick.onEdge = hit->onEdge;
    pick.distance = hit->distance * scale;
    pick.worldPoint = worldPoint;
    if (!best || betterThan(pick, *best)) best = std::move(pick);
  }
  return best;
}

std::optional<ScenePick> pickScene(Session& session, const AcGePoint3d& worldPoint) {
  // A second pick at the same point with the same settings on an unchanged
  // drawing meets what the first met (a function that asks for an entity
  // and then for a selection at that point picks once).
  struct Last {
    std::int32_t drawing = 0;
    std::uint64_t revision = 0;
    AcGePoint3d point;
    double aperture = -1;
    bool wireframe = false;
    std::optional<ScenePick> pick;
  };
  static Last last;
  const Database& database = session.database();
  const double aperture = session.display().aperture();
  const bool wireframe = session.display().wireframe();
  const bool same = last.drawing == database.drawingTag() && last.revision == database.revision() &&
                    last.aperture == aperture && last.wireframe == wireframe &&
                    last.point.x == worldPoint.x && last.point.y == worldPoint.y &&
                    last.point.z == worldPoint.z;
  if (!same) {
    last = Last{database.drawingTag(),
                database.revision(),
                worldPoint,
                aperture,
                wireframe,
                pickScene(database, worldPoint, aperture, wireframe)};
  }
  return last.pick;
}

}  // namespace nbemu
