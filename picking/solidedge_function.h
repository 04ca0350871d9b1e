// The steps of nb_arx_solidedge: a pick of its own, and the list of the
// faces at a GS marker with their edges, all made entities of model space.
#pragma once

#include "host/acdb.h"
#include "host/adsdefs.h"

namespace nb {

// The entity under a pick (selPoint null: the user picks with the host's
// standard prompt) or under selPoint (no interaction), and the GS marker of
// the subentity there. A code of PickResult: kPickDone, kPickNoSelection
// (the LISP value set to nil) or kPickNoDetails.
int pickForSolidEdge(AcDbObjectId& entityId, int& gsMarker, const ads_real* selPoint);

// Sets the LISP value ((face (edge ...) face (edge ...) ...)) for the faces
// the entity gives at gsMarker, each face highlighted on the entity while
// its edges are collected; nil when the entity cannot be opened or an entity
// cannot be made or added.
void listFaceEdges(AcDbObjectId entityId, int gsMarker);

}  // namespace nb
