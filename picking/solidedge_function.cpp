// nb_arx_solidedge: one pick (or a point from LISP) on a solid; every face
// the host associates with the picked subentity is copied to model space
// with copies of all its edges, and LISP gets their names face by face. The
// entity worked on is the picked, innermost one: no block transform.
#include "picking/solidedge_function.h"
#include "frame/call_end.h"
#include "frame/drawing_helpers.h"
#include "frame/handlers.h"
#include "frame/pick_subentity.h"
#include "frame/read_open.h"
#include "frame/result_list.h"
#include "host/ads.h"
#include "picking/selection_argument.h"

namespace nb {

namespace {

int noSelection() {
  ads_retnil();
  return kPickNoSelection;
}

// The top-level object under point and the marker there; in the older host
// its details name the entity too.
int markerAtPoint(const ads_point point, AcDbObjectId& entityId, int& gsMarker) {
  Pick pick;
  copyAdsPoint(pick.point, point);
  int code = nb::selectAtPoint(pick);
  if (code == kPickNoSelection) return noSelection();
  if (code != kPickDone) return code;
  gsMarker = pick.gsMarker;
#if defined(NB_R13)
  entityId = pick.entityId;
#else
  (void)entityId;  // the nested pick has named the innermost entity
#endif
  return kPickDone;
}

// A new entity made part of model space; its name, or false when the
// drawing refused it (appendToModelSpace has deleted it then).
bool addToModelSpace(AcDbEntity* entity, ads_name& name) {
  AcDbObjectId newId;
  appendToModelSpace(newId, entity);
  if (newId.isNull()) return false;
  acdbGetAdsName(name, newId);
  return true;
}

// face (edge edge ...) for one face path: the face copied to model space,
// then each edge of that copy.
bool addFaceWithEdges(const AcDbEntity& entity, const AcDbFullSubentPath& path, ResultList& list) {
  AcDbEntity* face = entity.subentPtr(path);
  if (!face) {
    ads_printf("\nARX: Can't get pointer to subentity.");
    return false;
  }
  ads_name name;
  if (!addToModelSpace(face, name)) return false;
  AcDbObjectId faceId;
  acdbGetObjectId(faceId, name);
  if (!list.addEntityName(name) || !list.addListBegin()) return false;

  ReadOpen placedFace(faceId);
  if (!placedFace.isOpen()) return false;
  for (int index = 1;; ++index) {
    AcDbEntity* edge =
        placedFace->subentPtr(AcDbFullSubentPath(faceId, AcDb::kEdgeSubentType, index));
    if (!edge) break;
    if (!addToModelSpace(edge, name) || !list.addEntityName(name)) return false;
  }
  return list.addListEnd() != 0;
}

}  // namespace

int pickForSolidEdge(AcDbObjectId& entityId, int& gsMarker, const ads_real* selPoint) {
  ads_point point = {0, 0, 0};
  if (selPoint) copyAdsPoint(point, selPoint);
#if defined(NB_R13)
  if (!selPoint) {
    ads_name picked;
    if (ads_entsel(nullptr, picked, point) != RTNORM) return noSelection();
  }
#else
  ads_name picked;
  ads_matrix unused;
  resbuf* chain = nullptr;
  // No prompt text: the host's standard prompt. A cancel ends here too.
  if (ads_nentselp(nullptr, picked, point, selPoint ? 1 : 0, unused, &chain) != RTNORM) {
    if (chain) ads_relrb(chain);
    ads_printf("\nARX ERROR: nentselp");
    return noSelection();
  }
  acdbGetObjectId(entityId, picked);
  // The containers are only checked: the innermost entity is worked on.
  AcDbObjectIdArray containers;
  bool chainRead = readContainerChain(entityId, chain, containers);
  if (chain) ads_relrb(chain);
  if (!chainRead) {
    ads_printf("\nUnexpected selection...");
    return noSelection();
  }
#endif
  return markerAtPoint(point, entityId, gsMarker);
}

void listFaceEdges(AcDbObjectId entityId, int gsMarker) {
  ReadOpen entity(entityId);
  ResultList list;
  if (!entity.isOpen() || !list.addListBegin()) {
    ads_retnil();
    return;
  }

  PathArray paths;
  // No path (whatever the status) gives the empty list.
  const int count = pathsAtMarker(*entity.get(), AcDb::kFaceSubentType, gsMarker, paths);
  for (int i = 0; i < count; ++i) {
    // The face shows highlighted while its edges are collected.
    entity->highlight(paths[i]);
    bool added = addFaceWithEdges(*entity.get(), paths[i], list);
    entity->unhighlight(paths[i]);
    if (!added) {
      ads_retnil();
      return;
    }
  }
  paths.reset();
  entity.close();

  if (!list.addListEnd()) {
    ads_retnil();
    return;
  }
  list.returnToLisp();
}

int nb_arx_solidedge(const resbuf* args) {
  ads_point sel;
  const ads_real* selPoint = nullptr;
  if (args) {
    if (!selectionArgumentPoint(args, sel)) {
      // No point to pick at: the pick fails.
#if !defined(NB_R13)
      ads_printf("\nARX ERROR: nentselp");
#endif
      return endWithNil();
    }
    selPoint = sel;
  }
  AcDbObjectId entityId;
  int gsMarker = 0;
  if (pickForSolidEdge(entityId, gsMarker, selPoint) != kPickDone) return RTERROR;
  listFaceEdges(entityId, gsMarker);
  return RTNORM;
}

}  // namespace nb
