// nb_arx_highlight and nb_arx_unhighlight: the host's highlight of one whole
// entity switched on or off. Neither sets a LISP value; the highlight is the
// display's state and nothing here keeps a record of it.
#include "frame/handlers.h"
#include "frame/module_globals.h"
#include "frame/read_open.h"
#include "host/ads.h"

namespace nb {

namespace {

enum class Switch { kOn, kOff };

int switchHighlight(const resbuf* args, Switch to) {
  AcDbObjectId id = nullObjectId();
  // Only an entity name names an entity; any other argument names none.
  if (args && args->restype == RTENAME) acdbGetObjectId(id, args->resval.rlname);
  if (id == nullObjectId()) return RTNORM;

  ReadOpen entity(id);
  if (!entity.isOpen()) {
    ads_printf("\nARX: Can't open entity for Read.");
    return RTERROR;
  }
  // The whole entity (the older host's own path in nb_arx13).
  if (to == Switch::kOn)
    entity->highlight(nullSubentPath());
  else
    entity->unhighlight(nullSubentPath());
  return RTNORM;
}

}  // namespace

int nb_arx_highlight(const resbuf* args) {
  return switchHighlight(args, Switch::kOn);
}

int nb_arx_unhighlight(const resbuf* args) {
  return switchHighlight(args, Switch::kOff);
}

}  // namespace nb
