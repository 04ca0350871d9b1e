#include "frame/pick_subentity.h"

#include "host/ads.h"
#include "host/dbblocks.h"

namespace nb {

AcDbObjectId Pick::outermostId() const {
  return containers.isEmpty() ? entityId : containers.last();
}

bool selectionDetails(const ads_name selection, int& gsMarker, ads_name entity) {
  resbuf* details = nullptr;
  if (ads_ssnamex(selection, 0, &details) != RTNORM) return false;
  // List begin, selection method, entity name, GS marker, ...
  const resbuf* name = details && details->rbnext ? details->rbnext->rbnext : nullptr;
  const resbuf* marker = name ? name->rbnext : nullptr;
  bool complete = marker != nullptr;
  if (complete) {
    gsMarker = static_cast<int>(marker->resval.rint);  // a 16-bit signed marker
    if (entity) {
      entity[0] = name->resval.rlname[0];
      entity[1] = name->resval.rlname[1];
    }
  }
  ads_relrb(details);
  return complete;
}

int selectAtPoint(Pick& pick) {
  ads_name selection;
  if (ads_ssget(nullptr, pick.point, nullptr, nullptr, selection) != RTNORM)
    return kPickNoSelection;
  ads_name entity;
  bool ok = selectionDetails(selection, pick.gsMarker, entity);
  ads_ssfree(selection);
  if (!ok) return kPickNoDetails;
  acdbGetObjectId(pick.entityId, entity);
  return kPickDone;
}

bool readContainerChain(AcDbObjectId entityId, const resbuf* chain, AcDbObjectIdArray& containers) {
  containers.setLogicalLength(0);
  containers.append(entityId);
  for (const resbuf* node = chain; node; node = node->rbnext) {
    if (node->restype != RTENAME) return false;
    AcDbObjectId container;
    acdbGetObjectId(container, node->resval.rlname);
    containers.append(container);
  }
  return true;
}

#if defined(NB_R13)

// The older host: a top-level pick, then the selection at its point tells
// the entity and the marker.
int pickSubentity(const char* prompt, Pick& pick) {
  pick.containers.setLogicalLength(0);
  ads_name picked;
  int status = ads_entsel(prompt, picked, pick.point);
  if (status == RTCAN) {
    ads_printf("\nUser said Quit");
    return kPickCancelled;
  }
  if (status != RTNORM) return kPickMissed;
  int code = selectAtPoint(pick);
  if (code == kPickNoSelection) ads_retnil();
  return code;
}

#else

int pickSubentity(const char* prompt, Pick& pick) {
  ads_name picked;
  ads_matrix unused;
  resbuf* chain = nullptr;
  int status = ads_nentselp(prompt, picked, pick.point, /*pickflag=*/0, unused, &chain);
  if (status == RTCAN) {
    ads_printf("\nUser said Quit");
    return kPickCancelled;
  }
  if (status != RTNORM) return kPickMissed;

  acdbGetObjectId(pick.entityId, picked);
  bool chainRead = readContainerChain(pick.entityId, chain, pick.containers);
  ads_relrb(chain);
  if (!chainRead) {
    ads_alert("ARX ERROR:\nUnexpected selection");
    return kPickMissed;
  }

  ads_name selection;
  if (ads_ssget(":S", pick.point, nullptr, nullptr, selection) != RTNORM) {
    ads_retnil();
    return kPickNoSelection;
  }
  bool ok = selectionDetails(selection, pick.gsMarker, nullptr);
  ads_ssfree(selection);
  return ok ? kPickDone : kPickNoDetails;
}

#endif

int pickUntilHit(const char* prompt, Pick& pick) {
  int code;
  while ((code = pickSubentity(prompt, pick)) == kPickMissed)
    ads_printf("\nNothing selected. Try again.");
  return code;
}

int pickSubentity(AcDbObjectId& entityId, const char* prompt, int& gsMarker, ads_point pickPoint) {
  AcDbObjectIdArray unused;
  return pickSubentity(entityId, prompt, gsMarker, pickPoint, unused);
}

int pickSubentity(AcDbObjectId& entityId, const char* prompt, int& gsMarker, ads_point pickPoint,
                  AcDbObjectIdArray& containers) {
  Pick pick;
  pick.entityId = entityId;
  pick.gsMarker = gsMarker;
  int code = pickSubentity(prompt, pick);
  entityId = pick.entityId;
  gsMarker = pick.gsMarker;
  for (int i = 0; i < 3; ++i) pickPoint[i] = pick.point[i];
  containers = pick.containers;
  return code;
}

Acad::ErrorStatus pathsAtMarker(const AcDbEntity& outer, AcDb::SubentType type, const Pick& pick,
                                int& count, PathArray& paths) {
  count = 0;
  AcDbFullSubentPath* raw = nullptr;
  // The host reads the stack, innermost first, and leaves it as it is.
  AcDbObjectIdArray stack = pick.containers;
  Acad::ErrorStatus es =
      stack.isEmpty()
          ? outer.getSubentPathsAtGsMarker(type, pick.gsMarker, AcGePoint3d::kOrigin,
                                           AcGeMatrix3d::kIdentity, count, raw, 0, nullptr)
          : outer.getSubentPathsAtGsMarker(type, pick.gsMarker, AcGePoint3d::kOrigin,
                                           AcGeMatrix3d::kIdentity, count, raw, stack.length() - 1,
                                           stack.asArrayPtr());
  paths.reset(raw);
  if (!raw) count = 0;
  return es;
}

int pathsAtMarker(const AcDbEntity& entity, AcDb::SubentType type, int gsMarker, PathArray& paths) {
  int count = 0;
  AcDbFullSubentPath* raw = nullptr;
  entity.getSubentPathsAtGsMarker(type, gsMarker, AcGePoint3d::kOrigin, AcGeMatrix3d::kIdentity,
                                  count, raw, 0, nullptr);
  paths.reset(raw);
  return raw ? count : 0;
}

bool blockTransformOf(const Pick& pick, const AcDbEntity& outer, AcGeMatrix3d& transform) {
  transform = AcGeMatrix3d::kIdentity;
#if defined(NB_R13)
  // The older host has no nested pick and no block transform.
  (void)pick;
  (void)outer;
  return false;
#else
  const auto* reference = pick.inOneReference() ? AcDbBlockReference::cast(&outer) : nullptr;
  if (!reference) return false;
  transform = reference->blockTransform();
  return true;
#endif
}

resbuf* entityNameChain(const AcDbObjectIdArray& ids) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (int i = 0; i < ids.length(); ++i) {
    resbuf* node = ads_newrb(RTENAME);
    if (!node) {
      ads_relrb(head);
      return nullptr;
    }
    acdbGetAdsName(node->resval.rlname, ids[i]);
    (tail ? tail->rbnext : head) = node;
    tail = node;
  }
  return head;
}

}  // namespace nb
