// Showing and hiding the highlight of one picked edge while the placement
// prompts run.
#pragma once

#include "host/acdb.h"
#include "host/dbobject.h"

namespace nb {

#if defined(NB_R13)
// The older host highlights on the open solid itself, by GS marker, with no
// insert stack and no graphics flush.
void highlightPickedEdge(const AcDbEntity* solid, int gsMarker);
void unhighlightPickedEdge(const AcDbEntity* solid, int gsMarker);
#else
// Reached through the pick's container path: the outermost entity of
// containerIds is asked for the edge with the whole list as insert stack,
// so that only the picked instance of a block lights up. When that entity
// cannot be opened, "\nARX: Can't open entity for Read." is printed, the
// LISP value is set to nil, and the caller goes on.
void highlightPickedEdge(int gsMarker, const AcDbObjectIdArray& containerIds);
void unhighlightPickedEdge(int gsMarker, const AcDbObjectIdArray& containerIds);
#endif

}  // namespace nb
