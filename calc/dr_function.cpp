// nb_ads_dr: the unit vector of a 3D vector given as a 3D point or as a list
// of three numbers. A zero vector gives three NaNs, as the division does.
#include <cmath>

#include "frame/arguments.h"
#include "frame/handlers.h"
#include "host/ads.h"

namespace nb {

int nb_ads_dr(const resbuf* args) {
  if (!args) return RTNORM;  // no arguments: no value
  double x = 0, y = 0, z = 0;
  if (args->restype == RT3DPOINT) {
    x = args->resval.rpoint[0];
    y = args->resval.rpoint[1];
    z = args->resval.rpoint[2];
  } else if (args->restype == RTLB) {
    const resbuf* a = args->rbnext;
    const resbuf* b = a ? a->rbnext : nullptr;
    const resbuf* c = b ? b->rbnext : nullptr;
    // A list of fewer than three numbers has no vector to read.
    if (!isNumberNode(a) || !isNumberNode(b) || !isNumberNode(c)) return RTERROR;
    x = argToReal(a);
    y = argToReal(b);
    z = argToReal(c);
  } else {
    return RTERROR;  // a 2D point, a number, a string: no value
  }

  double length = std::sqrt(x * x + z * z + y * y);
  resbuf* rb = ads_newrb(RT3DPOINT);
  if (!rb) {
    ads_printf("\nARX: Out of memory.");
    return RTERROR;
  }
  rb->resval.rpoint[0] = x / length;
  rb->resval.rpoint[1] = y / length;
  rb->resval.rpoint[2] = z / length;
  ads_retval(rb);
  ads_relrb(rb);
  return RTNORM;
}

}  // namespace nb
