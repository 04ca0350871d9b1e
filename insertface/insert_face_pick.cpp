#include "insertface/insert_face_pick.h"

#include "frame/read_open.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"

namespace nb {

namespace {

// Mode 3: the solid and marker of what lies at point. False when nothing is
// selected there or the selection tells no details. The given point stands
// in for the pick point: it is the only point near the edge there is, so it
// is the one snapped to order the edge.
bool selectAt(const ads_point point, InsertEdgePick& pick) {
  for (int i = 0; i < 3; ++i) pick.point[i] = point[i];
  if (selectAtPoint(pick) != kPickDone) return false;
  pick.containers.setLogicalLength(0);
#if !defined(NB_R13)
  // Selected, not picked nested: the solid is its own container path.
  pick.containers.append(pick.entityId);
#endif
  return true;
}

// One interactive pick: kDone with the pick's solid, marker, point and
// containers; kCancelled; kFailed for a pick to be asked again.
StepOutcome pickOnce(const std::string& prompt, InsertEdgePick& pick) {
  int result = pickUntilHit(prompt.c_str(), pick);
  if (result == kPickDone) return StepOutcome::kDone;
  return result == kPickCancelled ? StepOutcome::kCancelled : StepOutcome::kFailed;
}

// The edge's end points, the block transform and the planar faces at the
// marker of one pick. kDone when the pick is settled (planarFaceCount tells
// whether it is accepted), kFailed when the call must end with nil. retry:
// why a pick that is not accepted is asked again (null when the host has
// said it already).
StepOutcome examinePick(InsertEdgePick& pick, const char*& retry) {
  retry = nullptr;
  pick.planarFaceCount = 0;
  pick.facePaths.reset();
  pick.facePathCount = 0;

  PickOpen open;
  if (!open.open(pick)) return StepOutcome::kFailed;

  int edgeCount = 0;
  PathArray edgePaths;
  if (pathsAtMarker(open.outer(), AcDb::kEdgeSubentType, pick, edgeCount, edgePaths) != Acad::eOk) {
    ads_printf("\nARX: Can't get subentity.");
    return StepOutcome::kFailed;
  }
  if (!edgePaths) {
    retry = "\nNo edge selected. Try again.";  // a face, not an edge
    return StepOutcome::kDone;
  }
  OwnedEntity edge(open.entity().subentPtr(edgePaths[0]));
  if (!edge) {
    ads_printf("\nARX: Can't get pointer to subentity.");
    return StepOutcome::kFailed;
  }
  const AcDbLine* line = AcDbLine::cast(edge.get());
  if (!line) {
    ads_alert("\nSelect a straight edge.");
    return StepOutcome::kDone;
  }
  pick.ps = line->startPoint();
  pick.pe = line->endPoint();
  pick.nested = pick.inOneReference();
  blockTransformOf(pick, open.outer(), pick.blockTransform);
  edgePaths.reset();

  int faceCount = 0;
  PathArray facePaths;
  if (pathsAtMarker(open.outer(), AcDb::kFaceSubentType, pick, faceCount, facePaths) != Acad::eOk) {
    ads_printf("\nARX: Can't get subentity.");
    return StepOutcome::kFailed;
  }
  int planar = 0;
  for (int i = 0; facePaths && i < faceCount; ++i) {
    OwnedEntity face(open.entity().subentPtr(facePaths[i]));
    if (!face) {
      ads_printf("\nARX: Can't get pointer to subentity.");
      return StepOutcome::kFailed;
    }
    if (face->isKindOf(AcDbRegion::desc())) ++planar;
  }
  if (planar == 0) retry = "\nNo planar face at the selected edge. Try again.";
  if (planar > 0) {
    pick.facePaths = std::move(facePaths);
    pick.facePathCount = faceCount;
    pick.planarFaceCount = planar;
  }
  return StepOutcome::kDone;
}

}  // namespace

StepOutcome pickInsertEdge(InsertFaceMode mode, const std::string& pickPrompt,
                           const ads_point point, InsertEdgePick& pick) {
  if (mode == InsertFaceMode::kAtPoint) {
    const char* unused = nullptr;
    if (!selectAt(point, pick)) return StepOutcome::kFailed;
    if (examinePick(pick, unused) != StepOutcome::kDone) return StepOutcome::kFailed;
    return pick.planarFaceCount > 0 ? StepOutcome::kDone : StepOutcome::kFailed;
  }
  // Picks repeat until an edge with a planar face comes, or the user cancels.
  for (;;) {
    StepOutcome picked = pickOnce(pickPrompt, pick);
    if (picked == StepOutcome::kCancelled) return StepOutcome::kCancelled;
    if (picked != StepOutcome::kDone) continue;
    const char* retry = nullptr;
    if (examinePick(pick, retry) != StepOutcome::kDone) return StepOutcome::kFailed;
    if (pick.planarFaceCount > 0) return StepOutcome::kDone;
    if (retry) ads_printf("%s", retry);
  }
}

}  // namespace nb
