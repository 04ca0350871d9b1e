// addEdgeLinesAtPoint: the candidates for the seam line are the wedge's
// straight edges that end at the cut point.
#include "frame/drawing_helpers.h"
#include "frame/read_open.h"
#include "host/ads.h"
#include "host/dbcurves.h"
#include "seamcut/solid_editing.h"

namespace nb {

int addEdgeLinesAtPoint(AcDbObjectId id, const AcGePoint3d& point, AcDbObjectIdArray& lines) {
  ReadOpen entity(id, kCannotOpenForRead);
  if (!entity.isOpen()) return 0;
  for (int index = 1;; ++index) {
    OwnedEntity edge(entity->subentPtr(AcDbFullSubentPath(id, AcDb::kEdgeSubentType, index)));
    if (!edge) break;
    const AcDbLine* line = AcDbLine::cast(edge.get());
    if (!line || !(line->startPoint().isEqualTo(point) || line->endPoint().isEqualTo(point)))
      continue;  // the edge entity is deleted
    AcDbObjectId lineId;
    appendToModelSpace(lineId, edge.release());
    if (lineId.isNull()) {
      // A candidate left out could make another line the seam.
      ads_printf("\nARX: Can't add the edge to the drawing.");
      return 0;
    }
    lines.append(lineId);
  }
  if (entity.close() != Acad::eOk) {
    ads_printf("\nARX: Can't close entity.");
    return 0;
  }
  return RTNORM;
}

}  // namespace nb
