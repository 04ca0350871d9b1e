#include "insertface/opposite_edge.h"

#include "insertface/opposite_edge_searches.h"

namespace nb {

void forEachStraightEdge(const AcDbEntity* face,
                         const std::function<void(const AcDbLine&)>& visit) {
  for (int index = 1;; ++index) {
    AcDbEntity* edge = face->subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, index));
    if (!edge) return;
    if (const AcDbLine* line = AcDbLine::cast(edge)) visit(*line);
    delete edge;
  }
}

OppositeEdge findOppositeEdge(const AcDbEntity* solid, int gsMarker, const AcDbRegion* insertFace,
                              int planarFaceCount, const AcGePoint3d& ps, const AcGePoint3d& pe) {
  OppositeEdge result;
  if (planarFaceCount >= 2) {
    SearchOutcome shared = sharedEdgeSearch(solid, gsMarker, insertFace, ps, pe, result);
    if (shared == SearchOutcome::kFound) return result;
    if (shared == SearchOutcome::kFailed) return OppositeEdge{};
  }
  result = OppositeEdge{};
  parallelEdgeSearch(insertFace, ps, pe, result);
  return result;
}

}  // namespace nb
