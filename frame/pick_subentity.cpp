#include "frame/pick_subentity.h"

#include "host/ads.h"

namespace nb {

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

#if defined(NB_R13)

int pickSubentity(AcDbObjectId& entityId, const char* prompt, int& gsMarker, ads_point pickPoint) {
  ads_name picked;
  int status = ads_entsel(prompt, picked, pickPoint);
  if (status == RTCAN) {
    ads_printf("\nUser said Quit");
    return kPickCancelled;
  }
  if (status != RTNORM) return kPickMissed;

  ads_name selection;
  if (ads_ssget(nullptr, pickPoint, nullptr, nullptr, selection) != RTNORM) {
    ads_retnil();
    return kPickNoSelection;
  }
  ads_name entity;
  bool ok = selectionDetails(selection, gsMarker, entity);
  ads_ssfree(selection);
  if (!ok) return kPickNoDetails;
  acdbGetObjectId(entityId, entity);
  return kPickDone;
}

#else

int pickSubentity(AcDbObjectId& entityId, const char* prompt, int& gsMarker, ads_point pickPoint,
                  AcDbObjectIdArray& containers) {
  ads_name picked;
  ads_matrix unused;
  resbuf* chain = nullptr;
  int status = ads_nentselp(prompt, picked, pickPoint, /*pickflag=*/0, unused, &chain);
  if (status == RTCAN) {
    ads_printf("\nUser said Quit");
    return kPickCancelled;
  }
  if (status != RTNORM) return kPickMissed;

  acdbGetObjectId(entityId, picked);
  containers.setLogicalLength(0);
  containers.append(entityId);
  for (const resbuf* node = chain; node; node = node->rbnext) {
    if (node->restype != RTENAME) {
      ads_alert("ARX ERROR:\nUnexpected selection");
      ads_relrb(chain);
      return kPickMissed;
    }
    AcDbObjectId container;
    acdbGetObjectId(container, node->resval.rlname);
    containers.append(container);
  }
  ads_relrb(chain);

  ads_name selection;
  if (ads_ssget(":S", pickPoint, nullptr, nullptr, selection) != RTNORM) {
    ads_retnil();
    return kPickNoSelection;
  }
  bool ok = selectionDetails(selection, gsMarker, nullptr);
  ads_ssfree(selection);
  return ok ? kPickDone : kPickNoDetails;
}

#endif

}  // namespace nb
