#include "placement/edge_highlight.h"

#include "host/actrans.h"
#include "host/ads.h"
#include "placement/read_entity.h"

namespace nb {

namespace {

enum class Switch { kOn, kOff };

#if defined(NB_R13)

void switchEdge(const AcDbEntity* solid, int gsMarker, Switch to) {
  int count = 0;
  AcDbFullSubentPath* raw = nullptr;
  solid->getSubentPathsAtGsMarker(AcDb::kEdgeSubentType, gsMarker, AcGePoint3d::kOrigin,
                                  AcGeMatrix3d::kIdentity, count, raw, 0, nullptr);
  PathArray paths(raw);
  if (gsMarker < 1 || count < 1 || !paths) return;
  if (to == Switch::kOn)
    solid->highlight(paths[0]);
  else
    solid->unhighlight(paths[0]);
}

#else

void flushGraphics() {
  if (AcTransactionManager* manager = acTransactionManagerPtr()) manager->flushGraphics();
}

void switchEdge(int gsMarker, const AcDbObjectIdArray& containerIds, Switch to) {
  if (containerIds.isEmpty()) return;
  EntityReader outermost(containerIds.last());
  if (!outermost.isOpen()) {
    ads_retnil();
    return;
  }
  // The stack is the container list itself, innermost first.
  AcDbObjectIdArray stack = containerIds;
  int count = 0;
  AcDbFullSubentPath* raw = nullptr;
  outermost->getSubentPathsAtGsMarker(AcDb::kEdgeSubentType, gsMarker, AcGePoint3d::kOrigin,
                                      AcGeMatrix3d::kIdentity, count, raw,
                                      containerIds.length() - 1, stack.asArrayPtr());
  PathArray paths(raw);
  if (gsMarker < 1 || count < 1 || !paths) return;
  flushGraphics();
  if (to == Switch::kOn)
    outermost->highlight(paths[0]);
  else
    outermost->unhighlight(paths[0]);
  flushGraphics();
}

#endif

}  // namespace

#if defined(NB_R13)
void highlightPickedEdge(const AcDbEntity* solid, int gsMarker) {
  switchEdge(solid, gsMarker, Switch::kOn);
}
void unhighlightPickedEdge(const AcDbEntity* solid, int gsMarker) {
  switchEdge(solid, gsMarker, Switch::kOff);
}
#else
void highlightPickedEdge(int gsMarker, const AcDbObjectIdArray& containerIds) {
  switchEdge(gsMarker, containerIds, Switch::kOn);
}
void unhighlightPickedEdge(int gsMarker, const AcDbObjectIdArray& containerIds) {
  switchEdge(gsMarker, containerIds, Switch::kOff);
}
#endif

}  // namespace nb
