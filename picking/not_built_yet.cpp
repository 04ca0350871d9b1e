// Face and edge picking and highlighting: registered, not built yet. Each
// answers nil until it is.
#include "frame/handlers.h"
#include "host/ads.h"

namespace nb {

int nb_getsubent(const resbuf*) { return RTNORM; }
int nb_arx_select_face(const resbuf*) { return RTNORM; }
int nb_arx_highlight(const resbuf*) { return RTNORM; }
int nb_arx_unhighlight(const resbuf*) { return RTNORM; }
int nb_arx_solidedge(const resbuf*) { return RTNORM; }
int nb_arx_select_edge(const resbuf*) { return RTNORM; }

}  // namespace nb
