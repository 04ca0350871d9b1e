// nb_arx_select_edge: the user picks a straight edge of a solid and LISP gets
// its start and end point, in the coordinates of the picked (innermost)
// entity: no block transform is applied.
#include "frame/drawing_helpers.h"
#include "frame/handlers.h"
#include "frame/pick_subentity.h"
#include "frame/read_open.h"
#include "host/ads.h"
#include "host/dbcurves.h"
#include "picking/edge_kind.h"

namespace nb {

int nb_arx_select_edge(const resbuf*) {
  Pick pick;
  if (pickSubentity("\nSelect Edge :", pick) != kPickDone) {
    ads_printf("\nNothing selected.");
    return RTNORM;
  }
  if (pick.gsMarker < 1) {
    ads_printf("\nInvalid Edge (probably a ISO-line).");
    return RTNORM;
  }

  PathArray paths;
  int kind = kEdgeOther;
  {
    ReadOpen entity(pick.entityId);
    if (!entity.isOpen()) return RTNORM;
    AcDbFullSubentPath* raw = nullptr;
    kind = classifyEdgeAtMarker(entity.get(), pick.gsMarker, raw);
    paths.reset(raw);
  }
  if (kind != kEdgeStraight) {
    ads_printf("\nNo straight edge selected.");
    return RTERROR;
  }

  ReadOpen entity(pick.entityId);
  if (!entity.isOpen()) return RTERROR;
  OwnedEntity edge(entity->subentPtr(paths[0]));
  const AcDbLine* line = AcDbLine::cast(edge.get());
  if (!line) return RTERROR;
  ads_point start, end;
  toAdsPoint(start, line->startPoint());
  toAdsPoint(end, line->endPoint());
  resbuf* list = ads_buildlist(RT3DPOINT, start, RT3DPOINT, end, 0);
  if (!list) {
    ads_printf("\nARX: Out of memory.");
    return RTERROR;
  }
  ads_retlist(list);
  ads_relrb(list);
  return RTNORM;
}

}  // namespace nb
