// One pick on a solid turned into what later steps need: the picked entity,
// the block references that contain it, the pick point and the GS marker of
// the picked subentity.
#pragma once

#include "host/acdb.h"
#include "host/adsdefs.h"

namespace nb {

// Results of pickSubentity.
enum PickResult {
  kPickDone = 0,
  kPickCancelled = 180,  // "\nUser said Quit" printed
  kPickMissed = 3,       // nothing usable picked
  kPickNoSelection = 2,  // the selection under the point failed; LISP value nil
  kPickNoDetails = 5,    // that selection's details are unavailable
};

#if defined(NB_R13)
// The older host has no nested pick: no containers.
int pickSubentity(AcDbObjectId& entityId, const char* prompt, int& gsMarker, ads_point pickPoint);
#else
// containers: cleared, then the picked entity followed by the block
// references that contain it, innermost first.
int pickSubentity(AcDbObjectId& entityId, const char* prompt, int& gsMarker, ads_point pickPoint,
                  AcDbObjectIdArray& containers);
#endif

// The GS marker (and, for the older host, the entity) of member 0 of a
// selection: false when the details are unavailable.
bool selectionDetails(const ads_name selection, int& gsMarker, ads_name entity);

}  // namespace nb
