// The face groups of an exploded solid: from the list collectSubentPaths
// makes, (solid ((face (edge ...)) ...)), the list
//   (solid ((description... (edge ...) face) ...))
// where each group starts with the face's region or body description (none
// for a face entity of another class). A group's place, from 0, is the
// face's index.
#pragma once

#include "frame/result_list.h"

namespace nb {

// Reads input from its start and appends the groups to output: 1 done, 0
// failed (the reason printed; output then holds part of the groups).
int describeExplodedFaces(ListCursor& input, ResultList& output);

}  // namespace nb
