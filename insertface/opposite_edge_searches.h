// The two searches behind findOppositeEdge, and the walk over a face's
// straight edges that both use.
#pragma once

#include <functional>

#include "host/dbcurves.h"
#include "insertface/opposite_edge.h"

namespace nb {

// Calls visit for each straight edge of face (edge 1, 2, ... until the host
// gives none), each line deleted after its visit; other curves are skipped.
void forEachStraightEdge(const AcDbEntity* face, const std::function<void(const AcDbLine&)>& visit);

enum class SearchOutcome {
  kFound,    // result set
  kNothing,  // nothing found; the next search may try
  kFailed,   // a message has been printed; no further search
};

// The edge the insert face shares with a face that lies behind the other
// planar face at the picked edge, and faces the opposite way.
SearchOutcome sharedEdgeSearch(const AcDbEntity* solid, int gsMarker, const AcDbRegion* insertFace,
                               const AcGePoint3d& ps, const AcGePoint3d& pe, OppositeEdge& result);

// The straight edge of the insert face parallel to ps-pe (within 0.005) that
// comes nearest ps, the picked edge itself excepted. kNothing has shown
// "No parallell line found.".
SearchOutcome parallelEdgeSearch(const AcDbRegion* insertFace, const AcGePoint3d& ps,
                                 const AcGePoint3d& pe, OppositeEdge& result);

}  // namespace nb
