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
  Pick pick;  // no containers when LISP names the entity
  switch (argument.kind) {
    case EntityArgument::kInvalid:
      return RTERROR;
    case EntityArgument::kEntity:
      pick.entityId = argument.id;
      break;
    case EntityArgument::kPick:
      // The marker is not used: the result covers every face.
      if (pickSubentity("", pick) != kPickDone) return RTERROR;
      break;
  }

  ResultList list;
  if (!collectSubentPaths(pick.entityId, list, pick.containers, /*transformFaces=*/1))
    return RTERROR;
  list.returnToLisp();
  return RTNORM;
}

}  // namespace nb
