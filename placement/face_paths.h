// The faces that border an edge of a solid.
#pragma once

#include "frame/pick_subentity.h"
#include "host/dbobject.h"

namespace nb {

// Asks entity (open for read) itself, with no insert stack, for its face
// paths at the edge's gsMarker: the faces that border that edge, in the
// host's order. Gives their count; paths receives the host's array (null
// when none), which the caller owns.
int facePathsAtEdge(const AcDbEntity* entity, int gsMarker, PathArray& paths);

}  // namespace nb
