// The edge of an insert face that lies opposite a picked straight edge, and
// a reference point on it. Everything here is in the solid's own
// coordinates, the ones its subentities come in.
#pragma once

#include "host/dbbrep.h"

namespace nb {

struct OppositeEdge {
  bool found = false;
  AcGePoint3d first;      // start of the opposite edge, as the host gives it
  AcGePoint3d second;     // its end
  AcGePoint3d reference;  // a point on it, chosen by the search that found it
};

// solid: open for read, left open. gsMarker: the pick's marker on the picked
// edge. insertFace: the chosen face, the caller's. planarFaceCount: how many
// planar faces meet at the picked edge. ps, pe: the picked edge's end points,
// ps the one nearer the pick. With two or more planar faces the edge shared
// with a face behind the other face at the edge is sought first; else, or
// when that finds none, the nearest parallel edge of the insert face. A
// result with found false has printed or shown why.
OppositeEdge findOppositeEdge(const AcDbEntity* solid, int gsMarker, const AcDbRegion* insertFace,
                              int planarFaceCount, const AcGePoint3d& ps, const AcGePoint3d& pe);

}  // namespace nb
