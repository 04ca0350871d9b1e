// Insert face: registered, not built yet. Answers nil until it is.
#include "frame/handlers.h"
#include "host/ads.h"

namespace nb {

int nb_arx_select_insert_face(const resbuf*) { return RTNORM; }

}  // namespace nb
