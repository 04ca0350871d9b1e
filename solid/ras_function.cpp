// nb_ras: the description of one region or body that LISP names, given as
// the first argument or first in a list; nil for any other entity.
#include "frame/handlers.h"
#include "frame/read_open.h"
#include "frame/result_list.h"
#include "host/ads.h"
#include "solid/face_description.h"

namespace nb {

int nb_ras(const resbuf* args) {
  if (!args) return RTERROR;
  const resbuf* node = args;
  if (node->restype == RTLB && node->rbnext) node = node->rbnext;
  if (node->restype != RTENAME) return RTERROR;

  AcDbObjectId id;
  acdbGetObjectId(id, node->resval.rlname);
  ReadOpen entity(id, "\nARX: Can't open entity for read.");
  if (!entity.isOpen()) return RTERROR;
  ResultList result;
  bool describable = false;
  resbuf* description = describeFace(*entity.get(), id, describable);
  if (describable && !description) return RTERROR;
  if (description) result.appendChain(description);
  if (entity.close() != Acad::eOk) {
    ads_printf("\nARX: Can't close object.");
    return RTERROR;
  }
  result.returnToLisp();
  return RTNORM;
}

}  // namespace nb
