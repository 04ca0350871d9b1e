// nb_arx_explode: a solid, named by LISP or picked, broken into one entity
// per face (a region for a planar face, a body for a curved one) and one per
// edge of each face, all left in model space, with the face groups and
// their descriptions as the value.
#include <cstring>

#include "frame/handlers.h"
#include "frame/pick_subentity.h"
#include "frame/prompt_file.h"
#include "frame/result_list.h"
#include "frame/subentity_collection.h"
#include "host/ads.h"
#include "solid/exploded_faces.h"

namespace nb {

namespace {

constexpr int kPickPrompt = 98;
constexpr int kMakingFacesPrompt = 277;
constexpr int kDonePrompt = 278;

// "\n" and the pick prompt, copied out of the prompt buffer.
void pickPrompt(char (&text)[202]) {
  text[0] = '\n';
  std::strncpy(text + 1, readPrompt(kPickPrompt), sizeof text - 2);
  text[sizeof text - 1] = '\0';
}

// The names after the entity's: the node right after it opens the list and
// is passed over; each name up to its closing RTLE is a container. False for
// a node there that names no entity.
bool readContainers(const resbuf* name, AcDbObjectIdArray& containers) {
#if defined(NB_R13)
  // The older host has no nested pick: names after the entity's are not read.
  (void)name;
  (void)containers;
  return true;
#else
  const resbuf* node = name->rbnext ? name->rbnext->rbnext : nullptr;
  for (; node && node->restype != RTLE; node = node->rbnext) {
    if (node->restype != RTENAME) return false;
    AcDbObjectId id;
    acdbGetObjectId(id, node->resval.rlname);
    containers.append(id);
  }
  return true;
#endif
}

}  // namespace

int nb_arx_explode(const resbuf* args) {
  char prompt[202];
  pickPrompt(prompt);

  Pick pick;
  if (!args || args->restype == RTNIL) {
    if (pickSubentity(prompt, pick) != kPickDone) return RTERROR;
  } else {
    const resbuf* node = args;
    if (node->restype == RTLB && node->rbnext) node = node->rbnext;
    if (node->restype != RTENAME) return RTERROR;
    acdbGetObjectId(pick.entityId, node->resval.rlname);
    if (!readContainers(node, pick.containers)) return RTERROR;
  }

  ads_printf("\n%s", readPrompt(kMakingFacesPrompt));
  ResultList entities;
  if (!collectSubentPaths(pick.entityId, entities, pick.containers, 1)) return RTERROR;
  ResultList groups;
  if (!describeExplodedFaces(entities, groups)) return RTERROR;
  groups.returnToLisp();
  ads_printf("\n%s", readPrompt(kDonePrompt));
  return RTNORM;
}

}  // namespace nb
