#include "insertface/insert_face_pick.h"

#include "frame/drawing_helpers.h"
#include "frame/pick_subentity.h"
#include "host/ads.h"
#include "host/dbblocks.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"

namespace nb {

AcDbObjectId InsertEdgePick::outermostId() const {
#if defined(NB_R13)
  return solidId;
#else
  return containers.length() > 0 ? containers.last() : solidId;
#endif
}

bool OpenPick::open(const InsertEdgePick& pick) {
  close();
  AcDbObjectId outer = pick.outermostId();
  if (acdbOpenAcDbEntity(outermost_, outer, AcDb::kForRead) != Acad::eOk) {
    outermost_ = nullptr;
    ads_printf("\nARX: Can't open entity for Read.");
    return false;
  }
  if (outer == pick.solidId) {
    solid_ = outermost_;  // picked directly: one open serves both
    return true;
  }
  if (acdbOpenAcDbEntity(solid_, pick.solidId, AcDb::kForRead) != Acad::eOk) {
    solid_ = nullptr;
    ads_printf("\nARX: Can't open entity for Read.");
    close();
    return false;
  }
  return true;
}

void OpenPick::close() {
  if (solid_ && solid_ != outermost_) solid_->close();
  if (outermost_) outermost_->close();
  solid_ = outermost_ = nullptr;
}

Acad::ErrorStatus pathsAtMarker(const AcDbEntity* outermost, AcDb::SubentType type,
                                InsertEdgePick& pick, int& count, AcDbFullSubentPath*& paths) {
  count = 0;
  paths = nullptr;
#if defined(NB_R13)
  return outermost->getSubentPathsAtGsMarker(type, pick.gsMarker, AcGePoint3d::kOrigin,
                                             AcGeMatrix3d::kIdentity, count, paths, 0, nullptr);
#else
  return outermost->getSubentPathsAtGsMarker(
      type, pick.gsMarker, AcGePoint3d::kOrigin, AcGeMatrix3d::kIdentity, count, paths,
      pick.containers.length() - 1, pick.containers.asArrayPtr());
#endif
}

namespace {

// Mode 3: the solid and marker of what lies at point. False when nothing is
// selected there or the selection tells no details. The given point stands
// in for the pick point: it is the only point near the edge there is, so it
// is the one snapped to order the edge.
bool selectAtPoint(const ads_point point, InsertEdgePick& pick) {
  ads_name selection;
  if (ads_ssget(nullptr, point, nullptr, nullptr, selection) != RTNORM) return false;
  ads_name entity;
  bool described = selectionDetails(selection, pick.gsMarker, entity);
  ads_ssfree(selection);
  if (!described) return false;
  acdbGetObjectId(pick.solidId, entity);
  copyAdsPoint(pick.pickPoint, point);
#if !defined(NB_R13)
  pick.containers.setLogicalLength(0);
  pick.containers.append(pick.solidId);
#endif
  return true;
}

// One interactive pick: kDone with the pick's solid, marker, point and
// containers; kCancelled; kFailed for a pick to be asked again.
StepOutcome pickOnce(const std::string& prompt, InsertEdgePick& pick) {
#if defined(NB_R13)
  int result = pickSubentity(pick.solidId, prompt.c_str(), pick.gsMarker, pick.pickPoint);
#else
  int result =
      pickSubentity(pick.solidId, prompt.c_str(), pick.gsMarker, pick.pickPoint, pick.containers);
#endif
  if (result == kPickDone) return StepOutcome::kDone;
  return result == kPickCancelled ? StepOutcome::kCancelled : StepOutcome::kFailed;
}

// The edge's end points, the block transform and the planar faces at the
// marker of one pick. kDone when the pick is settled (planarFaceCount tells
// whether it is accepted), kFailed when the call must end with nil.
StepOutcome examinePick(InsertEdgePick& pick) {
  pick.planarFaceCount = 0;
  pick.facePaths.reset();
  pick.facePathCount = 0;

  OpenPick open;
  if (!open.open(pick)) return StepOutcome::kFailed;

  int edgeCount = 0;
  AcDbFullSubentPath* edgePathsRaw = nullptr;
  Acad::ErrorStatus status =
      pathsAtMarker(open.outermost(), AcDb::kEdgeSubentType, pick, edgeCount, edgePathsRaw);
  std::unique_ptr<AcDbFullSubentPath[]> edgePaths(edgePathsRaw);
  if (status != Acad::eOk) {
    ads_printf("\nARX: Can't get subentity.");
    return StepOutcome::kFailed;
  }
  if (!edgePaths) return StepOutcome::kDone;  // a face, not an edge: pick again
  std::unique_ptr<AcDbEntity> edge(open.solid()->subentPtr(edgePaths[0]));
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
  pick.nested = false;
  pick.blockTransform = AcGeMatrix3d::kIdentity;
#if !defined(NB_R13)
  if (pick.containers.length() == 2) {
    pick.nested = true;
    if (const AcDbBlockReference* ref = AcDbBlockReference::cast(open.outermost()))
      pick.blockTransform = ref->blockTransform();
  }
#endif
  edgePaths.reset();

  int faceCount = 0;
  AcDbFullSubentPath* facePathsRaw = nullptr;
  status = pathsAtMarker(open.outermost(), AcDb::kFaceSubentType, pick, faceCount, facePathsRaw);
  std::unique_ptr<AcDbFullSubentPath[]> facePaths(facePathsRaw);
  if (status != Acad::eOk) {
    ads_printf("\nARX: Can't get subentity.");
    return StepOutcome::kFailed;
  }
  int planar = 0;
  for (int i = 0; facePaths && i < faceCount; ++i) {
    std::unique_ptr<AcDbEntity> face(open.solid()->subentPtr(facePaths[i]));
    if (!face) {
      ads_printf("\nARX: Can't get pointer to subentity.");
      return StepOutcome::kFailed;
    }
    if (face->isKindOf(AcDbRegion::desc())) ++planar;
  }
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
    if (!selectAtPoint(point, pick)) return StepOutcome::kFailed;
    if (examinePick(pick) != StepOutcome::kDone) return StepOutcome::kFailed;
    return pick.planarFaceCount > 0 ? StepOutcome::kDone : StepOutcome::kFailed;
  }
  // Picks repeat until an edge with a planar face comes, or the user cancels.
  for (;;) {
    StepOutcome picked = pickOnce(pickPrompt, pick);
    if (picked == StepOutcome::kCancelled) return StepOutcome::kCancelled;
    if (picked != StepOutcome::kDone) continue;
    if (examinePick(pick) != StepOutcome::kDone) return StepOutcome::kFailed;
    if (pick.planarFaceCount > 0) return StepOutcome::kDone;
  }
}

}  // namespace nb
