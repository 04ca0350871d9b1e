// nb_arx_select_insert_face: a straight edge of a solid picked, the planar
// face at it settled as the insert face, and LISP given that face's
// coordinate system, the picked edge and the edge opposite it.
#include <string>
#include <utility>

#include "frame/call_end.h"
#include "frame/drawing_helpers.h"
#include "frame/handlers.h"
#include "frame/prompt_file.h"
#include "frame/read_open.h"
#include "frame/ucs_points.h"
#include "host/ads.h"
#include "insertface/insert_face_arguments.h"
#include "insertface/insert_face_choice.h"
#include "insertface/insert_face_pick.h"
#include "insertface/opposite_edge.h"

namespace nb {

namespace {

// The pick point snapped to an end point and taken to the solid's
// coordinates: picks and snaps come in the current UCS, which the placement
// function leaves a three-point one. Without an end point near, the pick
// point itself orders the edge.
AcGePoint3d snappedPick(const InsertEdgePick& pick) {
  ads_point snapped;
  if (ads_osnap(pick.point, "_END", snapped) != RTNORM) copyAdsPoint(snapped, pick.point);
  ucsToWorld(snapped);
  AcGePoint3d point(snapped[0], snapped[1], snapped[2]);
  if (pick.nested) point = pick.blockTransform.inverse() * point;
  return point;
}

// Ps becomes the end point nearer the pick; on a tie the start stays first.
void orderPickedEdge(InsertEdgePick& pick) {
  AcGePoint3d snapped = snappedPick(pick);
  if (pick.pe.distanceTo(snapped) < pick.ps.distanceTo(snapped)) std::swap(pick.ps, pick.pe);
}

OppositeEdge searchOppositeEdge(const InsertEdgePick& pick, const AcDbRegion* insertFace) {
  ReadOpen solid(pick.entityId, kCannotOpenForRead);
  if (!solid.isOpen()) return OppositeEdge{};
  return findOppositeEdge(solid.get(), pick.gsMarker, insertFace, pick.planarFaceCount, pick.ps,
                          pick.pe);
}

// The face's coordinate system, both edges and the pick, in world
// coordinates when the solid stands in one block reference.
int answerList(const InsertEdgePick& pick, const InsertFace& chosen, const OppositeEdge& opposite) {
  AcGePlane plane;
  chosen.face->getPlane(plane);
  AcGePoint3d origin;
  AcGeVector3d axis1, axis2;
  plane.getCoordSystem(origin, axis1, axis2);
  AcGeVector3d normal = plane.normal();
  AcGePoint3d points[] = {origin,         pick.ps,        pick.pe, opposite.reference,
                          opposite.first, opposite.second};
  AcGeVector3d vectors[] = {axis1, axis2, normal};
  if (pick.nested) {
    for (AcGePoint3d& p : points) p = pick.blockTransform * p;
    for (AcGeVector3d& v : vectors) v = pick.blockTransform * v;
  }
  ads_point o, x, y, ps, pe, reference, first, second, n;
  toAdsPoint(o, points[0]);
  toAdsPoint(ps, points[1]);
  toAdsPoint(pe, points[2]);
  toAdsPoint(reference, points[3]);
  toAdsPoint(first, points[4]);
  toAdsPoint(second, points[5]);
  toAdsPoint(x, vectors[0]);
  toAdsPoint(y, vectors[1]);
  toAdsPoint(n, vectors[2]);
  ads_name solid;
  acdbGetAdsName(solid, pick.entityId);

#if defined(NB_R13)
  resbuf* list = ads_buildlist(RT3DPOINT, o, RT3DPOINT, x, RT3DPOINT, y, RT3DPOINT, ps, RT3DPOINT,
                               pe, RT3DPOINT, reference, RTENAME, solid, RT3DPOINT, first,
                               RT3DPOINT, second, RT3DPOINT, n, 0);
#else
  resbuf* names = entityNameChain(pick.containers);
  if (!names) return endWithNil("\nARX: Out of memory.");
  resbuf* list = ads_buildlist(RT3DPOINT, o, RT3DPOINT, x, RT3DPOINT, y, RT3DPOINT, ps, RT3DPOINT,
                               pe, RT3DPOINT, reference, RTENAME, solid, RT3DPOINT, first,
                               RT3DPOINT, second, RT3DPOINT, n, RTLB, RTRESBUF, names, RTLE,
                               RTSHORT, pick.gsMarker, RTSHORT, chosen.index, 0);
  if (!list) ads_relrb(names);  // a failed build leaves the names to us
#endif
  if (!list) {
    ads_printf("\nARX: Out of memory.");
    return endWithNil();
  }
  ads_retlist(list);
  ads_relrb(list);
  return RTNORM;
}

}  // namespace

int nb_arx_select_insert_face(const resbuf* args) {
  InsertFaceMode mode = insertFaceMode(args);
  std::string pickPrompt =
      std::string("\n") + readPrompt(mode == InsertFaceMode::kPickAsking ? 280 : 279);

  ads_point point = {0.0, 0.0, 0.0};
  if (mode == InsertFaceMode::kAtPoint && !selectionPoint(args, point)) {
    ads_printf("\nARX ERROR: Mode 3 needs a point as the 4th argument.");
    return endWithNil();
  }

  InsertEdgePick pick;
  StepOutcome picked =
      pickInsertEdge(mode, pickPrompt, mode == InsertFaceMode::kAtPoint ? point : nullptr, pick);
  if (picked == StepOutcome::kCancelled) return endWithT();
  if (picked != StepOutcome::kDone) return endWithNil();

  InsertFace chosen;
  StepOutcome choice = chooseInsertFace(mode, pick, chosen);
  if (choice == StepOutcome::kCancelled) return endWithT();
  if (choice != StepOutcome::kDone || !chosen.face) return endWithNil();

  orderPickedEdge(pick);
  OppositeEdge opposite = searchOppositeEdge(pick, chosen.face.get());
  if (!opposite.found) return endWithNil();
  return answerList(pick, chosen, opposite);
}

}  // namespace nb
