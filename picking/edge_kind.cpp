#include "picking/edge_kind.h"

#include "host/dbcurves.h"

namespace nb {

int classifyEdgeAtMarker(const AcDbEntity* entity, int gsMarker, AcDbFullSubentPath*& paths) {
  paths = nullptr;
  int count = 0;
  // The status is not used: what counts is whether paths came back.
  entity->getSubentPathsAtGsMarker(AcDb::kEdgeSubentType, gsMarker, AcGePoint3d::kOrigin,
                                   AcGeMatrix3d::kIdentity, count, paths, 0, nullptr);
  if (count < 1 || !paths) return kEdgeOther;
  AcDbEntity* edge = entity->subentPtr(paths[0]);
  if (!edge) return kEdgeOther;
  int kind = edge->isKindOf(AcDbLine::desc())  ? kEdgeStraight
             : edge->isKindOf(AcDbArc::desc()) ? kEdgeArc
                                               : kEdgeOther;
  delete edge;  // made only for the test
  return kind;
}

}  // namespace nb
