#include "placement/frame_steps.h"

#include "host/ads.h"
#include "placement/edge_highlight.h"

namespace nb {

// The highlight goes through the pick's container path, not the open solid.
void showPickedEdge(const AcDbEntity* /*solid*/, const EdgePick& pick) {
  highlightPickedEdge(pick);
}

void hidePickedEdge(const AcDbEntity* /*solid*/, const EdgePick& pick) {
  unhighlightPickedEdge(pick);
}

bool blockTransformOf(const EdgePick& pick, AcGeMatrix3d& transform, bool& nested) {
  nested = false;
  if (!pick.inOneReference()) return true;
  ReadOpen reference(pick.outermostId(), kCannotOpenForRead);
  if (!reference.isOpen()) return false;
  nested = blockTransformOf(pick, *reference.get(), transform);
  return true;
}

OwnedEntity edgeEntityAt(const AcDbEntity* solid, int gsMarker) {
  PathArray paths;
  if (pathsAtMarker(*solid, AcDb::kEdgeSubentType, gsMarker, paths) < 1) return nullptr;
  return OwnedEntity(solid->subentPtr(paths[0]));
}

}  // namespace nb
