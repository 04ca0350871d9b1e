// nb_arx_select_face: the user picks a face of a solid (also inside block
// references) or LISP names one by a point; when the pick meets several
// planar faces they are highlighted one at a time until one is accepted.
// LISP gets the coordinate system of the face's plane as five points:
// origin, x axis, y axis, origin + x axis, origin + y axis.
#include "frame/call_end.h"
#include "frame/candidate_cycle.h"
#include "frame/drawing_helpers.h"
#include "frame/handlers.h"
#include "frame/pick_subentity.h"
#include "frame/read_open.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "picking/selection_argument.h"

namespace nb {

namespace {

// The face named by the (entity-name point) argument, picked silently at
// that point. false: the call ends with status, its value set.
bool pickAtArgument(const resbuf* args, Pick& pick, int& status) {
  status = RTERROR;
  if (!selectionArgumentPoint(args, pick.point)) {
    endWithNil("\nARX: Can't get selection.");
    return false;
  }
#if defined(NB_R13)
  // The older host: the entity and marker come from the selection's details.
  if (selectAtPoint(pick) == kPickDone) return true;
  ads_retnil();
  return false;
#else
  ads_name picked;
  ads_matrix unused;
  resbuf* chain = nullptr;
  if (ads_nentselp("", picked, pick.point, /*pickflag=*/1, unused, &chain) != RTNORM) {
    if (chain) ads_relrb(chain);
    endWithNil("\nARX: Can't get selection.");
    return false;
  }
  acdbGetObjectId(pick.entityId, picked);
  bool chainRead = readContainerChain(pick.entityId, chain, pick.containers);
  if (chain) ads_relrb(chain);
  if (!chainRead) {
    ads_printf("\nARX: Unexpected selection...");
    status = RTNORM;  // no value set: nil
    return false;
  }

  ads_name selection;
  if (ads_ssget(":S", pick.point, nullptr, nullptr, selection) != RTNORM) {
    ads_retnil();
    return false;
  }
  bool ok = selectionDetails(selection, pick.gsMarker, nullptr);
  ads_ssfree(selection);
  if (!ok) ads_retnil();
  return ok;
#endif
}

bool isRegion(const AcDbEntity* entity) {
  return entity && entity->isKindOf(AcDbRegion::desc());
}

enum class Search { kFound, kNone, kFailed };

// The face paths at the pick's marker and how many of them are planar faces
// (regions). kFound keeps the paths; kFailed has printed why and set nil.
Search findCandidates(const Pick& pick, PathArray& paths, int& pathCount, int& candidates) {
  paths.reset();
  pathCount = 0;
  candidates = 0;
  PickOpen open;
  if (!open.open(pick)) {
    ads_retnil();
    return Search::kFailed;
  }
  if (pathsAtMarker(open.outer(), AcDb::kFaceSubentType, pick, pathCount, paths) != Acad::eOk) {
    endWithNil("\nARX: Can't get subentity.");
    return Search::kFailed;
  }
  for (int i = 0; i < pathCount; ++i) {
    // Made only to be looked at.
    OwnedEntity sub(open.entity().subentPtr(paths[i]));
    if (!sub) {
      endWithNil("\nARX: Can't get pointer to subentity.");
      return Search::kFailed;
    }
    if (isRegion(sub.get())) ++candidates;
  }
  return candidates > 0 ? Search::kFound : Search::kNone;
}

enum class Choice { kChosen, kCancelled, kFailed };

// The region of the face the user settles on (chosen stays empty when no
// path gives one). The paths are deleted before the entities close.
Choice chooseFace(const Pick& pick, PathArray& paths, int pathCount, int candidates,
                  OwnedEntity& chosen, bool& useTransform, AcGeMatrix3d& transform) {
  PickOpen open;
  if (!open.open(pick)) {
    ads_retnil();
    return Choice::kFailed;
  }
  useTransform = blockTransformOf(pick, open.outer(), transform);

  CandidateCycle cycle;
  cycle.outer = &open.outer();
  cycle.entity = &open.entity();
  cycle.paths = paths.get();
  cycle.pathCount = pathCount;
  cycle.isCandidate = isRegion;
  cycle.question = "\nNext/<Accept>";
  cycle.nextKey = 'N';
  cycle.flush = true;
  cycle.nextKeeps = true;
  int index = -1;
  if (candidates == 1) {
    takeOnlyCandidate(cycle, chosen, index);
  } else if (runCandidateCycle(cycle, chosen, index) == CycleEnd::kCancelled) {
    paths.reset();
    open.close();
    ads_rett();
    return Choice::kCancelled;
  }
  paths.reset();
  return Choice::kChosen;
}

// The five points of the plane of region.
int returnPlane(const AcDbRegion& region) {
  AcGePlane plane;
  region.getPlane(plane);
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis;
  plane.getCoordSystem(origin, xAxis, yAxis);
  ads_point o, x, y, ox, oy;
  toAdsPoint(o, origin);
  toAdsPoint(x, xAxis);
  toAdsPoint(y, yAxis);
  toAdsPoint(ox, origin + xAxis);
  toAdsPoint(oy, origin + yAxis);
  resbuf* list =
      ads_buildlist(RT3DPOINT, o, RT3DPOINT, x, RT3DPOINT, y, RT3DPOINT, ox, RT3DPOINT, oy, 0);
  if (!list) return endWithNil("\nARX: Out of memory.");
  ads_retlist(list);
  ads_relrb(list);
  return RTNORM;
}

}  // namespace

int nb_arx_select_face(const resbuf* args) {
  Pick pick;
  bool interactive = true;
  if (args) {
    int status = RTERROR;
    if (!pickAtArgument(args, pick, status)) return status;
    interactive = false;
  }

  PathArray paths;
  int pathCount = 0;
  int candidates = 0;
  while (candidates == 0) {
    bool picked = true;
    if (interactive) {
      int code = pickUntilHit("\nSelect Face :", pick);
      if (code == kPickCancelled) return endWithT();
      picked = code == kPickDone;  // a failed selection: pick again
    }
    if (picked && findCandidates(pick, paths, pathCount, candidates) == Search::kFailed)
      return RTERROR;
    if (candidates == 0 && !interactive) return endWithNil();
    // A curved face, or no face at all: the user is told before picking again.
    if (candidates == 0 && picked) ads_printf("\nNo planar face selected. Try again.");
  }

  OwnedEntity chosen;
  bool useTransform = false;
  AcGeMatrix3d transform;
  switch (chooseFace(pick, paths, pathCount, candidates, chosen, useTransform, transform)) {
    case Choice::kCancelled:
    case Choice::kFailed:
      return RTERROR;
    case Choice::kChosen:
      break;
  }
  if (!chosen) return endWithNil();
  if (useTransform) chosen->transformBy(transform);
  return returnPlane(*AcDbRegion::cast(chosen.get()));
}

}  // namespace nb
