// The parallel-edge search: the straight edge of the insert face that runs
// along the picked edge and comes nearest its first end point.
#include "host/ads.h"
#include "insertface/opposite_edge_searches.h"

namespace nb {

namespace {

// Nearly parallel edges count: faces of real parts are not exactly square.
AcGeTol parallelTolerance() {
  AcGeTol tol;
  tol.setEqualPoint(0.005);
  tol.setEqualVector(0.005);
  return tol;
}

constexpr double kFarAway = 1.0e12;

}  // namespace

SearchOutcome parallelEdgeSearch(const AcDbRegion* insertFace, const AcGePoint3d& ps,
                                 const AcGePoint3d& pe, OppositeEdge& result) {
  const AcGeTol tol = parallelTolerance();
  const AcGeVector3d picked = ps - pe;
  double best = kFarAway;
  forEachStraightEdge(insertFace, [&](const AcDbLine& line) {
    AcGePoint3d s = line.startPoint(), e = line.endPoint();
    if (!(s - e).isParallelTo(picked, tol)) return;
    AcGePoint3d foot;
    line.getClosestPointTo(ps, foot, /*extend=*/false);
    double d = foot.distanceTo(ps);
    // The picked edge is an edge of the insert face too: its foot is ps.
    if (foot != ps && d < best) {
      result.found = true;
      result.first = s;
      result.second = e;
      result.reference = foot;
      best = d;
    }
  });
  if (result.found) return SearchOutcome::kFound;
  ads_alert("No parallell line found.");
  return SearchOutcome::kNothing;
}

}  // namespace nb
