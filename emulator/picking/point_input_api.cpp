// Points between coordinate systems: ads_trans and ads_osnap. Points the module sees are in the
// current UCS; the drawing is in world coordinates.
#include <algorithm>
#include <cctype>
#include <string>

#include "emulator/core/session.h"
#include "emulator/picking/end_point_snap.h"
#include "emulator/picking/point_text.h"
#include "host/ads.h"

using nbemu::Session;

namespace {

AcGePoint3d fromAds(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

void toAds(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// A coordinate system named by an RTSHORT node: 0 world, 1 current UCS.
bool readSystem(const resbuf* rb, bool& isUcs) {
  if (!rb || rb->restype != RTSHORT) return false;
  if (rb->resval.rint != ADS_WCS && rb->resval.rint != ADS_UCS) return false;
  isUcs = rb->resval.rint == ADS_UCS;
  return true;
}

// "_END", "end", "_endp", "ENDPOINT": the end-point snap.
bool isEndPointMode(const char* mode) {
  if (!mode) return false;
  std::string m = mode;
  if (!m.empty() && m[0] == '_') m.erase(0, 1);
  std::transform(m.begin(), m.end(), m.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return m == "END" || m == "ENDP" || m == "ENDPOINT";
}

}  // namespace

int ads_trans(const ads_point pt, const resbuf* from, const resbuf* to, int disp,
              ads_point result) {
  bool fromUcs = false;
  bool toUcs = false;
  if (!pt || !result || !readSystem(from, fromUcs) || !readSystem(to, toUcs)) return RTERROR;
  const nbemu::Ucs& ucs = Session::current().ucs();
  if (disp) {
    AcGeVector3d v(pt[0], pt[1], pt[2]);
    if (fromUcs) v = ucs.toWorld(v);
    if (toUcs) v = ucs.fromWorld(v);
    result[0] = v.x;
    result[1] = v.y;
    result[2] = v.z;
  } else {
    AcGePoint3d p = fromAds(pt);
    if (fromUcs) p = ucs.toWorld(p);
    if (toUcs) p = ucs.fromWorld(p);
    toAds(p, result);
  }
  return RTNORM;
}

int ads_osnap(const ads_point pt, const char* mode, ads_point result) {
  if (!pt || !result) return RTERROR;
  const AcGePoint3d given = fromAds(pt);
  toAds(given, result);  // unless a snap is found
  if (!isEndPointMode(mode)) return RTERROR;
  Session& session = Session::current();
  const nbemu::Ucs& ucs = session.ucs();
  std::optional<AcGePoint3d> snapped =
      nbemu::snapToEndPoint(session.database(), ucs.toWorld(given), session.display().aperture());
  if (!snapped) return RTERROR;
  toAds(ucs.fromWorld(*snapped), result);
  return RTNORM;
}
