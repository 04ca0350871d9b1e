// Region and body descriptions and the solid explode: registered, not built
// yet. Each answers nil until it is.
#include "frame/handlers.h"
#include "host/ads.h"

namespace nb {

int nb_arx_explode(const resbuf*) { return RTNORM; }
int nb_ras(const resbuf*) { return RTNORM; }

}  // namespace nb
