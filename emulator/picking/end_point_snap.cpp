#include "emulator/picking/end_point_snap.h"

#include "emulator/modeler/modeler.h"
#include "emulator/picking/scene_walk.h"

namespace nbemu {

std::optional<AcGePoint3d> snapToEndPoint(const Database& database, const AcGePoint3d& worldPoint,
                                          double aperture) {
  std::optional<AcGePoint3d> best;
  double bestDistance = 0;
  forEachSceneLeaf(database, [&](const SceneLeaf& leaf) {
    AcGeMatrix3d toLocal;
    if (!leaf.toWorld.inverse(toLocal, 1e-12)) return;
    const double scale = leaf.toWorld.scale();
    if (!(scale > 0)) return;
    std::optional<AcGePoint3d> end;
    try {
      end = modeler::nearestEndPoint(*leaf.entity, toLocal * worldPoint, aperture / scale);
    } catch (...) {
      return;  // no end point the kernel could give
    }
    if (!end) return;
    const AcGePoint3d world = leaf.toWorld * *end;
    const double distance = world.distanceTo(worldPoint);
    // The scaled aperture is only a bound for non-uniform scales: check it
    // again in world units. Ties keep the first in drawing order.
    if (distance > aperture) return;
    if (!best || distance < bestDistance) {
      best = world;
      bestDistance = distance;
    }
  });
  return best;
}

}  // namespace nbemu
