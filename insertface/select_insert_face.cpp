// nb_arx_select_insert_face: a straight edge of a solid picked, the planar
// face at it settled as the insert face, and LISP given that face's
// coordinate system, the picked edge and the edge opposite it.
#include <string>
#include <utility>

#include "frame/drawing_helpers.h"
#include "frame/handlers.h"
#include "frame/prompt_file.h"
#include "host/ads.h"
#include "insertface/insert_face_arguments.h"
#include "insertface/insert_face_choice.h"
#include "insertface/insert_face_pick.h"
#include "insertface/opposite_edge.h"

namespace nb {

namespace {

int answerNil() {
  ads_retnil();
  return RTERROR;
}

int answerT() {
  ads_rett();
  return RTERROR;
}

// The pick point snapped to an end point and taken to the solid's
// coordinates: picks and snaps come in the current UCS, which the placement
// function leaves a three-point one. Without an end point near, the pick
// point itself orders the edge.
AcGePoint3d snappedPick(const InsertEdgePick& pick) {
  ads_point snapped;
  if (ads_osnap(pick.pickPoint, "_END", snapped) != RTNORM) copyAdsPoint(snapped, pick.pickPoint);
  resbuf fromUcs{nullptr, RTSHORT, {}};
  fromUcs.resval.rint = ADS_UCS;
  resbuf toWorld{nullptr, RTSHORT, {}};
  toWorld.resval.rint = ADS_WCS;
  ads_point world;
  if (ads_trans(snapped, &fromUcs, &toWorld, 0, world) != RTNORM) copyAdsPoint(world, snapped);
  AcGePoint3d point(world[0], world[1], world[2]);
  if (pick.nested) point = pick.blockTransform.inverse() * point;
  return point;
}

// Ps becomes the end point nearer the pick; on a tie the start stays first.
void orderPickedEdge(InsertEdgePick& pick) {
  AcGePoint3d snapped = snappedPick(pick);
  if (pick.pe.distanceTo(snapped) < pick.ps.distanceTo(snapped)) std::swap(pick.ps, pick.pe);
}

OppositeEdge searchOppositeEdge(const InsertEdgePick& pick, const AcDbRegion* insertFace) {
  AcDbEntity* solid = nullptr;
  if (acdbOpenAcDbEntity(solid, pick.solidId, AcDb::kForRead) != Acad::eOk) {
    ads_printf("\nARX: Can't open entity for Read.");
    return OppositeEdge{};
  }
  OppositeEdge opposite =
      findOppositeEdge(solid, pick.gsMarker, insertFace, pick.planarFaceCount, pick.ps, pick.pe);
  solid->close();
  return opposite;
}

#if !defined(NB_R13)
// One RTENAME node per container id, in path order; null (with a message)
// when a node cannot be made.
resbuf* containerNames(const AcDbObjectIdArray& containers) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (int i = 0; i < containers.length(); ++i) {
    resbuf* node = ads_newrb(RTENAME);
    if (!node) {
      ads_printf("\nARX: Out of memory.");
      ads_relrb(head);
      return nullptr;
    }
    acdbGetAdsName(node->resval.rlname, containers[i]);
    (tail ? tail->rbnext : head) = node;
    tail = node;
  }
  return head;
}
#endif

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
  acdbGetAdsName(solid, pick.solidId);

#if defined(NB_R13)
  resbuf* list = ads_buildlist(RT3DPOINT, o, RT3DPOINT, x, RT3DPOINT, y, RT3DPOINT, ps, RT3DPOINT,
                               pe, RT3DPOINT, reference, RTENAME, solid, RT3DPOINT, first,
                               RT3DPOINT, second, RT3DPOINT, n, 0);
#else
  resbuf* names = containerNames(pick.containers);
  if (!names) return answerNil();
  resbuf* list = ads_buildlist(RT3DPOINT, o, RT3DPOINT, x, RT3DPOINT, y, RT3DPOINT, ps, RT3DPOINT,
                               pe, RT3DPOINT, reference, RTENAME, solid, RT3DPOINT, first,
                               RT3DPOINT, second, RT3DPOINT, n, RTLB, RTRESBUF, names, RTLE,
                               RTSHORT, pick.gsMarker, RTSHORT, chosen.index, 0);
  if (!list) ads_relrb(names);  // a failed build leaves the names to us
#endif
  if (!list) {
    ads_printf("\nARX: Out of memory.");
    return answerNil();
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
    return answerNil();
  }

  InsertEdgePick pick;
  StepOutcome picked =
      pickInsertEdge(mode, pickPrompt, mode == InsertFaceMode::kAtPoint ? point : nullptr, pick);
  if (picked == StepOutcome::kCancelled) return answerT();
  if (picked != StepOutcome::kDone) return answerNil();

  InsertFace chosen;
  StepOutcome choice = chooseInsertFace(mode, pick, chosen);
  if (choice == StepOutcome::kCancelled) return answerT();
  if (choice != StepOutcome::kDone || !chosen.face) return answerNil();

  orderPickedEdge(pick);
  OppositeEdge opposite = searchOppositeEdge(pick, chosen.face.get());
  if (!opposite.found) return answerNil();
  return answerList(pick, chosen, opposite);
}

}  // namespace nb
