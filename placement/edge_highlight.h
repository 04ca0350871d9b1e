// Showing and hiding the highlight of one picked edge while the placement
// prompts run.
#pragma once

#include "frame/pick_subentity.h"

namespace nb {

// Reached through the pick's container path: the outermost entity is asked
// for the edge with the containers as insert stack, so that only the picked
// instance of a block lights up (the older host, without containers, asks
// the solid itself). When that entity cannot be opened,
// "\nARX: Can't open entity for Read." is printed, the LISP value is set to
// nil, and the caller goes on.
void highlightPickedEdge(const Pick& pick);
void unhighlightPickedEdge(const Pick& pick);

}  // namespace nb
