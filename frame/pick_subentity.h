// One pick on a solid as every function holds it, and what is asked of the
// host about it: the pick itself (by the user, or at a point), the outermost
// entity, the subentity paths at its marker, the block transform.
#pragma once

#include <memory>

#include "host/acdb.h"
#include "host/adsdefs.h"
#include "host/dbobject.h"

namespace nb {

// The array getSubentPathsAtGsMarker hands over (delete[]d as a whole).
using PathArray = std::unique_ptr<AcDbFullSubentPath[]>;
// An entity outside the drawing that nobody else holds.
using OwnedEntity = std::unique_ptr<AcDbEntity>;

// Results of pickSubentity.
enum PickResult {
  kPickDone = 0,
  kPickCancelled = 180,  // "\nUser said Quit" printed
  kPickMissed = 3,       // nothing usable picked
  kPickNoSelection = 2,  // the selection under the point failed; LISP value nil
  kPickNoDetails = 5,    // that selection's details are unavailable
};

struct Pick {
  AcDbObjectId entityId;  // the picked, innermost entity
  int gsMarker = 0;
  ads_point point = {0, 0, 0};  // in the UCS current at the pick
  // The entity, then the block references that hold it, outermost last.
  // Empty when LISP named the entity, and always in the older host, which
  // has no nested pick.
  AcDbObjectIdArray containers;

  // What the marker's paths are asked of and highlighted on: the outermost
  // block reference, or the entity itself.
  AcDbObjectId outermostId() const;
  // Only a solid in exactly one block reference is moved into the
  // coordinates it stands in.
  bool inOneReference() const { return containers.length() == 2; }
};

// ---- picks ---------------------------------------------------------------

// The user's pick with prompt: the entity, the marker, the point and (newer
// host) the containers. A code of PickResult.
int pickSubentity(const char* prompt, Pick& pick);

// pickSubentity asked again after each missed pick, the reason printed
// first ("\nNothing selected. Try again."): never kPickMissed.
int pickUntilHit(const char* prompt, Pick& pick);

// The forms with separate outputs (containers cleared, then filled as in
// Pick; the older host leaves them empty).
int pickSubentity(AcDbObjectId& entityId, const char* prompt, int& gsMarker, ads_point pickPoint);
int pickSubentity(AcDbObjectId& entityId, const char* prompt, int& gsMarker, ads_point pickPoint,
                  AcDbObjectIdArray& containers);

// The top-level entity under pick.point and the marker there, from the
// selection's details; no interaction. kPickDone, kPickNoSelection (nothing
// there; no value set) or kPickNoDetails.
int selectAtPoint(Pick& pick);

// The GS marker (and, when entity is given, the entity) of member 0 of a
// selection: false when the details are unavailable.
bool selectionDetails(const ads_name selection, int& gsMarker, ads_name entity);

// The entity followed by the container chain of a nested pick. False, with
// containers as far as read, at a node that names no entity.
bool readContainerChain(AcDbObjectId entityId, const resbuf* chain, AcDbObjectIdArray& containers);

// ---- what is asked about a pick ------------------------------------------

// The paths of type at the pick's marker, asked of outer (the outermost
// entity, open) through the pick's containers.
Acad::ErrorStatus pathsAtMarker(const AcDbEntity& outer, AcDb::SubentType type, const Pick& pick,
                                int& count, PathArray& paths);
// The paths of type at gsMarker asked of entity itself, with no insert
// stack; their count (0 when none, whatever the status).
int pathsAtMarker(const AcDbEntity& entity, AcDb::SubentType type, int gsMarker, PathArray& paths);

// The block transform of outer when the pick lies in exactly one block
// reference (outer being it); identity and false otherwise, and always in
// the older host, which has no block transform.
bool blockTransformOf(const Pick& pick, const AcDbEntity& outer, AcGeMatrix3d& transform);

// One RTENAME node per id, in order; null when there are none or a node
// cannot be made (what was made is released).
resbuf* entityNameChain(const AcDbObjectIdArray& ids);

}  // namespace nb
