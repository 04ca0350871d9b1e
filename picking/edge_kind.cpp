#include "picking/edge_kind.h"

#include "frame/pick_subentity.h"
#include "host/dbcurves.h"

namespace nb {

int classifyEdgeAtMarker(const AcDbEntity* entity, int gsMarker, AcDbFullSubentPath*& paths) {
  // The status is not used: what counts is whether paths came back.
  PathArray owned;
  const int count = pathsAtMarker(*entity, AcDb::kEdgeSubentType, gsMarker, owned);
  paths = owned.release();
  if (count < 1) return kEdgeOther;
  OwnedEntity edge(entity->subentPtr(paths[0]));  // made only for the test
  if (!edge) return kEdgeOther;
  return edge->isKindOf(AcDbLine::desc())  ? kEdgeStraight
         : edge->isKindOf(AcDbArc::desc()) ? kEdgeArc
                                           : kEdgeOther;
}

}  // namespace nb
