// nb_ads_cp: the load banner. Arguments are ignored; LISP gets nil.
#include "frame/handlers.h"
#include "host/ads.h"

namespace nb {

int nb_ads_cp(const resbuf* /*args*/) {
#if defined(NB_R13)
  ads_printf("\nnb_arx13: sheet-metal toolbox functions for the R13 host loaded.");
#else
  ads_printf("\nnb_arx14: sheet-metal toolbox functions for the R14 host loaded.");
#endif
  ads_printf("\nMade by the nb toolbox team; part of the sheet-metal toolbox.");
  return RTNORM;
}

}  // namespace nb
