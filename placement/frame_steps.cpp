#include "placement/frame_steps.h"

#include "host/ads.h"
#include "host/dbblocks.h"
#include "placement/edge_highlight.h"

namespace nb {

void showPickedEdge(const AcDbEntity* solid, const EdgePick& pick) {
#if defined(NB_R13)
  highlightPickedEdge(solid, pick.gsMarker);
#else
  (void)solid;  // reached through the container path instead
  highlightPickedEdge(pick.gsMarker, pick.containerIds);
#endif
}

void hidePickedEdge(const AcDbEntity* solid, const EdgePick& pick) {
#if defined(NB_R13)
  unhighlightPickedEdge(solid, pick.gsMarker);
#else
  (void)solid;
  unhighlightPickedEdge(pick.gsMarker, pick.containerIds);
#endif
}

bool blockTransformOf(const EdgePick& pick, AcGeMatrix3d& transform, bool& nested) {
  nested = false;
#if defined(NB_R13)
  (void)pick;
  (void)transform;  // the older host has no block transform
#else
  if (pick.containerIds.length() != 2) return true;
  EntityReader reference(pick.containerIds[1]);
  if (!reference.isOpen()) return false;
  if (const AcDbBlockReference* block = AcDbBlockReference::cast(reference.get())) {
    transform = block->blockTransform();
    nested = true;
  }
#endif
  return true;
}

OwnedEntity edgeEntityAt(const AcDbEntity* solid, int gsMarker) {
  int count = 0;
  AcDbFullSubentPath* raw = nullptr;
  solid->getSubentPathsAtGsMarker(AcDb::kEdgeSubentType, gsMarker, AcGePoint3d::kOrigin,
                                  AcGeMatrix3d::kIdentity, count, raw, 0, nullptr);
  PathArray paths(raw);
  if (count < 1 || !paths) return nullptr;
  return OwnedEntity(solid->subentPtr(paths[0]));
}

}  // namespace nb
