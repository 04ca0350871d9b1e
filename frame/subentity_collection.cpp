#include "frame/subentity_collection.h"

#include "frame/drawing_helpers.h"
#include "frame/pick_subentity.h"
#include "frame/read_open.h"
#include "host/ads.h"

namespace nb {

namespace {

struct CollectOptions {
  AcDb::SubentType type;
  const char* cannotOpen;  // the two collectors word it differently
  const char* cannotAdd;
  const AcDbObjectIdArray* containers;
  int transformFaces;
};

// Every subentity of one type made an entity of model space, in index
// order. A chain built so far is released on failure: the entities already
// added stay in the drawing.
resbuf* collectEntities(AcDbObjectId entityId, const CollectOptions& options) {
  ReadOpen entity(entityId, options.cannotOpen);
  if (!entity.isOpen()) return nullptr;

  AcGeMatrix3d transform;
  bool useTransform = false;
#if !defined(NB_R13)  // the older host has no block transform to import
  if (options.containers && options.containers->length() == 2) {
    Pick pick;
    pick.entityId = entityId;
    pick.containers = *options.containers;
    ReadOpen reference(pick.outermostId(), kCannotOpenForRead);
    if (!reference.isOpen()) return nullptr;
    useTransform = blockTransformOf(pick, *reference.get(), transform);
  }
#endif

  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (int index = 1;; ++index) {
    AcDbFullSubentPath path(entityId, options.type, index);
    AcDbEntity* sub = entity->subentPtr(path);
    if (!sub) break;
    if (useTransform && options.transformFaces) sub->transformBy(transform);
    AcDbObjectId newId;
    appendToModelSpace(newId, sub);
    if (newId.isNull()) {
      // A copy the drawing refused has no name to give: the call fails.
      ads_printf("%s", options.cannotAdd);
      ads_relrb(head);
      return nullptr;
    }
    resbuf* node = ads_newrb(RTENAME);
    if (!node) {
      ads_printf("\nARX: Out of memory.");
      ads_relrb(head);
      return nullptr;
    }
    acdbGetAdsName(node->resval.rlname, newId);
    if (tail)
      tail->rbnext = node;
    else
      head = node;
    tail = node;
  }

  if (entity.close() != Acad::eOk) {
    ads_printf("\nARX: Can't close entity.");
    ads_relrb(head);
    return nullptr;
  }
  return head;
}

resbuf* faceEntities(AcDbObjectId entityId, const AcDbObjectIdArray* containers,
                     int transformFaces) {
  return collectEntities(entityId,
                         {AcDb::kFaceSubentType, "\nARX: Can't open entitiy for read.",
                          "\nARX: Can't add the face to the drawing.", containers, transformFaces});
}

resbuf* edgeEntities(AcDbObjectId entityId, const AcDbObjectIdArray* containers,
                     int transformFaces) {
  return collectEntities(entityId,
                         {AcDb::kEdgeSubentType, "\nARX: Can't open entity for Read.",
                          "\nARX: Can't add the edge to the drawing.", containers, transformFaces});
}

int collectAll(AcDbObjectId entityId, ResultList& list, const AcDbObjectIdArray* containers,
               int transformFaces) {
  resbuf* faces = faceEntities(entityId, containers, transformFaces);
  if (!faces) return 0;

  ads_name name;
  acdbGetAdsName(name, entityId);
  int ok = list.addEntityName(name) && list.addListBegin();
  for (const resbuf* face = faces; ok && face; face = face->rbnext) {
    AcDbObjectId faceId;
    acdbGetObjectId(faceId, face->resval.rlname);
    // The face entity is already placed: its edges need no transform.
    resbuf* edges = edgeEntities(faceId, containers, 0);
    if (!edges) {
      ok = 0;
      break;
    }
    ok = list.addListBegin() && list.addEntityName(face->resval.rlname) && list.addListBegin();
    if (!ok) {
      ads_relrb(edges);
      break;
    }
    list.appendChain(edges);
    ok = list.addListEnd() && list.addListEnd();
  }
  ok = ok && list.addListEnd();
  ads_relrb(faces);
  return ok ? 1 : 0;
}

}  // namespace

int collectSubentPaths(AcDbObjectId entityId, ResultList& list) {
  return collectAll(entityId, list, nullptr, 0);
}

int collectSubentPaths(AcDbObjectId entityId, ResultList& list, const AcDbObjectIdArray& containers,
                       int transformFaces) {
  return collectAll(entityId, list, &containers, transformFaces);
}
resbuf* collectFaceEntities(AcDbObjectId entityId, const AcDbObjectIdArray& containers,
                            int transformFaces) {
  return faceEntities(entityId, &containers, transformFaces);
}
resbuf* collectEdgeEntities(AcDbObjectId entityId, const AcDbObjectIdArray& containers,
                            int transformFaces) {
  return edgeEntities(entityId, &containers, transformFaces);
}

}  // namespace nb
