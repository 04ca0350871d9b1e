#include "frame/ucs_points.h"

#include "host/ads.h"

namespace nb {

namespace {

void convert(ads_point point, short from, short to) {
  resbuf fromCs{nullptr, RTSHORT, {}};
  fromCs.resval.rint = from;
  resbuf toCs{nullptr, RTSHORT, {}};
  toCs.resval.rint = to;
  ads_point converted;
  if (ads_trans(point, &fromCs, &toCs, 0, converted) != RTNORM) return;
  for (int i = 0; i < 3; ++i) point[i] = converted[i];
}

}  // namespace

void ucsToWorld(ads_point point) {
  convert(point, ADS_UCS, ADS_WCS);
}

void worldToUcs(ads_point point) {
  convert(point, ADS_WCS, ADS_UCS);
}

}  // namespace nb
