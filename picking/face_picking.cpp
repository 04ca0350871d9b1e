// nb_arx_select_face: the user picks a face of a solid (also inside block
// references) or LISP names one by a point; when the pick meets several
// planar faces they are highlighted one at a time until one is accepted.
// LISP gets the coordinate system of the face's plane as five points:
// origin, x axis, y axis, origin + x axis, origin + y axis.
#include <cctype>

#include "frame/drawing_helpers.h"
#include "frame/handlers.h"
#include "frame/pick_subentity.h"
#include "host/actrans.h"
#include "host/ads.h"
#include "host/dbblocks.h"
#include "host/dbbrep.h"
#include "picking/read_open.h"
#include "picking/selection_argument.h"

namespace nb {

namespace {

// Longer than any answer the host gives to a string prompt (132 characters
// and the terminator).
constexpr int kAnswerSize = 256;

// What one pick (or the point from LISP) gave.
struct FacePick {
  AcDbObjectId entityId;  // the picked, innermost entity
  int gsMarker = 0;
  ads_point point = {0, 0, 0};
#if !defined(NB_R13)
  AcDbObjectIdArray containers;  // the entity, then its block references
#endif
};

// The object the face paths are asked of and highlighted on: the outermost
// block reference, or the entity itself when it is not nested.
AcDbObjectId outerId(const FacePick& pick) {
#if defined(NB_R13)
  return pick.entityId;
#else
  return pick.containers.isEmpty() ? pick.entityId : pick.containers.last();
#endif
}

int endWithNil() {
  ads_retnil();
  return RTERROR;
}

// The face named by the (entity-name point) argument, picked silently at
// that point. false: the call ends with status, its value set.
bool pickAtArgument(const resbuf* args, FacePick& pick, int& status) {
  status = RTERROR;
  if (!selectionArgumentPoint(args, pick.point)) {
    ads_printf("\nARX: Can't get selection.");
    ads_retnil();
    return false;
  }
#if defined(NB_R13)
  // The older host: the entity and marker come from the selection's details.
  ads_name selection;
  if (ads_ssget(nullptr, pick.point, nullptr, nullptr, selection) != RTNORM) {
    ads_retnil();
    return false;
  }
  ads_name entity;
  bool ok = selectionDetails(selection, pick.gsMarker, entity);
  ads_ssfree(selection);
  if (!ok) {
    ads_retnil();
    return false;
  }
  acdbGetObjectId(pick.entityId, entity);
  return true;
#else
  ads_name picked;
  ads_matrix unused;
  resbuf* chain = nullptr;
  if (ads_nentselp("", picked, pick.point, /*pickflag=*/1, unused, &chain) != RTNORM) {
    if (chain) ads_relrb(chain);
    ads_printf("\nARX: Can't get selection.");
    ads_retnil();
    return false;
  }
  acdbGetObjectId(pick.entityId, picked);
  pick.containers.setLogicalLength(0);
  pick.containers.append(pick.entityId);
  for (const resbuf* node = chain; node; node = node->rbnext) {
    if (node->restype != RTENAME) {
      ads_printf("\nARX: Unexpected selection...");
      ads_relrb(chain);
      status = RTNORM;  // no value set: nil
      return false;
    }
    AcDbObjectId container;
    acdbGetObjectId(container, node->resval.rlname);
    pick.containers.append(container);
  }
  if (chain) ads_relrb(chain);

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

// The user's pick; a pick that meets nothing is asked again.
int pickFace(FacePick& pick) {
  int code;
  do {
#if defined(NB_R13)
    code = pickSubentity(pick.entityId, "\nSelect Face :", pick.gsMarker, pick.point);
#else
    code =
        pickSubentity(pick.entityId, "\nSelect Face :", pick.gsMarker, pick.point, pick.containers);
#endif
  } while (code == kPickMissed);
  return code;
}

Acad::ErrorStatus facePathsAtMarker(const AcDbEntity& outer, FacePick& pick, int& count,
                                    AcDbFullSubentPath*& paths) {
#if defined(NB_R13)
  return outer.getSubentPathsAtGsMarker(AcDb::kFaceSubentType, pick.gsMarker, AcGePoint3d::kOrigin,
                                        AcGeMatrix3d::kIdentity, count, paths, 0, nullptr);
#else
  return outer.getSubentPathsAtGsMarker(AcDb::kFaceSubentType, pick.gsMarker, AcGePoint3d::kOrigin,
                                        AcGeMatrix3d::kIdentity, count, paths,
                                        pick.containers.length() - 1, pick.containers.asArrayPtr());
#endif
}

bool isRegion(const AcDbEntity* entity) {
  return entity && entity->isKindOf(AcDbRegion::desc());
}

// Opens outer, then the entity; false (message printed, nil set, nothing
// left open) when either cannot be opened.
bool openBoth(const FacePick& pick, ReadOpen& outer, ReadOpen& entity) {
  if (outer.open(outerId(pick)) && entity.open(pick.entityId)) return true;
  outer.close();
  ads_printf("\nARX: Can't open entity for Read.");
  ads_retnil();
  return false;
}

enum class Search { kFound, kNone, kFailed };

// The face paths at the pick's marker and how many of them are planar faces
// (regions). kFound keeps the paths; kFailed has printed why and set nil.
Search findCandidates(FacePick& pick, PathArray& paths, int& pathCount, int& candidates) {
  paths.reset();
  pathCount = 0;
  candidates = 0;
  ReadOpen outer, entity;
  if (!openBoth(pick, outer, entity)) return Search::kFailed;

  AcDbFullSubentPath* raw = nullptr;
  Acad::ErrorStatus es = facePathsAtMarker(*outer.get(), pick, pathCount, raw);
  paths.reset(raw);
  if (!raw) pathCount = 0;
  if (es != Acad::eOk) {
    ads_printf("\nARX: Can't get subentity.");
    ads_retnil();
    return Search::kFailed;
  }
  for (int i = 0; i < pathCount; ++i) {
    // Made only to be looked at.
    OwnedEntity sub(entity->subentPtr(paths[i]));
    if (!sub) {
      ads_printf("\nARX: Can't get pointer to subentity.");
      ads_retnil();
      return Search::kFailed;
    }
    if (isRegion(sub.get())) ++candidates;
  }
  return candidates > 0 ? Search::kFound : Search::kNone;
}

// One candidate shown highlighted while the user answers; RTNORM with the
// answer, or the host's status for a cancel.
int askAboutCandidate(const AcDbEntity& outer, const AcDbFullSubentPath& path,
                      char (&answer)[kAnswerSize]) {
#if !defined(NB_R13)
  // Flush queued graphics so that the highlight shows at once.
  acTransactionManagerPtr()->flushGraphics();
#endif
  outer.highlight(path);
  int status = ads_getstring(0, "\nNext/<Accept>", answer);
  outer.unhighlight(path);
  return status;
}

enum class Choice { kChosen, kCancelled, kFailed };

// The region of the face the user settles on (chosen stays empty when no
// path gives one). The paths are deleted before the entities close.
Choice chooseFace(FacePick& pick, PathArray& paths, int pathCount, int candidates,
                  OwnedEntity& chosen, bool& useTransform, AcGeMatrix3d& transform) {
  ReadOpen outer, entity;
  if (!openBoth(pick, outer, entity)) return Choice::kFailed;

#if defined(NB_R13)
  (void)useTransform;  // the older host moves nothing
  (void)transform;
#else
  // Only one level of nesting is moved into the coordinates it stands in.
  if (pick.containers.length() == 2) {
    useTransform = true;
    if (const auto* reference = AcDbBlockReference::cast(outer.get()))
      transform = reference->blockTransform();
  }
#endif

  if (candidates == 1) {
    // Nothing to choose: the last path that gives a region.
    for (int i = 0; i < pathCount; ++i) {
      OwnedEntity sub(entity->subentPtr(paths[i]));
      if (isRegion(sub.get())) chosen = std::move(sub);
    }
  } else {
    char answer[kAnswerSize] = "N";
    int index = 0;
    int passedOver = 0;  // paths in a row that gave no region
    while (std::toupper(static_cast<unsigned char>(answer[0])) == 'N') {
      OwnedEntity sub(entity->subentPtr(paths[index]));
      if (isRegion(sub.get())) {
        chosen = std::move(sub);
        passedOver = 0;
        if (askAboutCandidate(*outer.get(), paths[index], answer) != RTNORM) {
          chosen.reset();
          entity.close();
          outer.close();
          paths.reset();
          ads_printf("\nUser said quit.");
          ads_rett();
          return Choice::kCancelled;
        }
      } else if (++passedOver >= pathCount) {
        break;  // a whole round without a region: nothing left to show
      }
      index = index + 1 == pathCount ? 0 : index + 1;
    }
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
  if (!list) {
    ads_printf("\nARX: Out of memory.");
    return endWithNil();
  }
  ads_retlist(list);
  ads_relrb(list);
  return RTNORM;
}

}  // namespace

int nb_arx_select_face(const resbuf* args) {
  FacePick pick;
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
      int code = pickFace(pick);
      if (code == kPickCancelled) {
        ads_rett();
        return RTERROR;
      }
      picked = code == kPickDone;  // a failed selection: pick again
    }
    if (picked && findCandidates(pick, paths, pathCount, candidates) == Search::kFailed)
      return RTERROR;
    if (candidates == 0 && !interactive) return endWithNil();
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
