// nb_ads_xpolar and nb_ads_ypolar: the point (x, y) turned by an angle (in
// radians, counter-clockwise) about the origin, one coordinate each.
#include <cmath>

#include "frame/arguments.h"
#include "frame/handlers.h"
#include "host/ads.h"

namespace nb {

namespace {

struct Rotation {
  double x, y, angle;
};

// The three numbers of the call; false when there are fewer than three or
// one of them is no number (the toolbox always passes three numbers).
bool readRotation(const resbuf* args, Rotation& r) {
  const resbuf* a = args;
  const resbuf* b = a ? a->rbnext : nullptr;
  const resbuf* c = b ? b->rbnext : nullptr;
  if (!isNumberNode(a) || !isNumberNode(b) || !isNumberNode(c)) return false;
  r = Rotation{argToReal(a), argToReal(b), argToReal(c)};
  return true;
}

}  // namespace

int nb_ads_xpolar(const resbuf* args) {
  if (!args) return RTNORM;  // no arguments: no value
  Rotation r{};
  if (!readRotation(args, r)) return RTERROR;
  ads_retreal(r.x * std::cos(r.angle) - r.y * std::sin(r.angle));
  return RTNORM;
}

int nb_ads_ypolar(const resbuf* args) {
  if (!args) return RTNORM;
  Rotation r{};
  if (!readRotation(args, r)) return RTERROR;
  ads_retreal(r.x * std::sin(r.angle) + r.y * std::cos(r.angle));
  return RTNORM;
}

}  // namespace nb
