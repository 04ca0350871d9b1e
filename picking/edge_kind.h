// What kind of edge lies under a GS marker: the straight-edge test that edge
// picking and placement share.
#pragma once

#include "host/dbobject.h"

namespace nb {

enum EdgeKind {
  kEdgeOther = 0,     // another curve, or no edge at all
  kEdgeStraight = 1,  // the host gives a line
  kEdgeArc = 2,       // the host gives a circular arc
};

// Asks entity (open for read) itself, with no insert stack, for its edge
// paths at gsMarker and tests the first. paths receives the host's array
// (null when none); the caller delete[]s it.
int classifyEdgeAtMarker(const AcDbEntity* entity, int gsMarker, AcDbFullSubentPath*& paths);

}  // namespace nb
