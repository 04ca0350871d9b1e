// nb_getsubent: every face of a solid, and every edge of each face, made a
// separate entity of model space; LISP gets
// (entity ((face (edge edge ...)) (face (edge ...)) ...)).
#include "frame/arguments.h"
#include "frame/handlers.h"
#include "frame/pick_subentity.h"
#include "frame/result_list.h"
#include "frame/subentity_collection.h"
#include "host/ads.h"

namespace nb {

int nb_getsubent(const resbuf* args) {
  EntityArgumentResult argument = readEntityArgument(args);
  AcDbObjectId entityId;
#if !defined(NB_R13)
  AcDbObjectIdArray containers;  // stays empty when LISP names the entity
#endif
  switch (argument.kind) {
    case EntityArgument::kInvalid:
      return RTERROR;
    case EntityArgument::kEntity:
      entityId = argument.id;
      break;
    case EntityArgument::kPick: {
      // The marker is not used: the result covers every face.
      int gsMarker = 0;
      ads_point pickPoint;
#if defined(NB_R13)
      int code = pickSubentity(entityId, "", gsMarker, pickPoint);
#else
      int code = pickSubentity(entityId, "", gsMarker, pickPoint, containers);
#endif
      if (code != kPickDone) return RTERROR;
      break;
    }
  }

  ResultList list;
#if defined(NB_R13)
  int done = collectSubentPaths(entityId, list);
#else
  int done = collectSubentPaths(entityId, list, containers, /*transformFaces=*/1);
#endif
  if (!done) return RTERROR;
  list.returnToLisp();
  return RTNORM;
}

}  // namespace nb
