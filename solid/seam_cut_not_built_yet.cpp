// The seam cut: registered, not built yet. Answers nil until it is.
#include "frame/handlers.h"
#include "host/ads.h"

namespace nb {

int nb_arx_wj(const resbuf*) { return RTNORM; }

}  // namespace nb
