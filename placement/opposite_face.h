// The wall distance: from the face that carries the picked edge(s) to the
// nearest opposite parallel face of about the same area.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "host/dbobject.h"

namespace nb {

// A face of the solid parallel to the reference face and looking the other
// way, in scan order.
struct WallCandidate {
  double distance = 0;  // between the two planes
  double area = 0;
  double faceIndex = 0;  // the face's subentity index
};

struct WallDistance {
  double distance = 0;
  int faceIndex = -1;  // the matching face; -1 when none matched by area
};

// The nearest candidate whose area differs from the reference area by less
// than a tenth of it (the lowest index among equal distances); when none
// matches, the nearest one at a positive distance (1e308 when there is
// none). A distance of exactly zero gives the extents diagonal instead.
// Candidates come one at a time in scan order; an area is asked for only
// when its candidate is near enough to become the match, the reference
// area only once, when first needed.
class WallChoice {
 public:
  explicit WallChoice(std::function<double()> referenceArea)
      : referenceArea_(std::move(referenceArea)) {}
  void offer(double distance, int faceIndex, const std::function<double()>& area);
  WallDistance result(double extentsDiagonal) const;

 private:
  std::function<double()> referenceArea_;
  std::optional<double> knownReferenceArea_;
  double nearestPositive_ = 1e308;
  double nearestMatching_ = 1e308;
  int matchingIndex_ = -1;
};

// The same choice over candidates at hand.
WallDistance selectWallDistance(const std::vector<WallCandidate>& candidates, double referenceArea,
                                double extentsDiagonal);

// Scans the faces of solid (open for read) by index against the reference
// face facePath. False, with nothing set, when facePath names no planar
// face (or none at all): there is no reference plane.
bool oppositeFaceDistance(const AcDbEntity* solid, AcDbObjectId solidId,
                          const AcDbFullSubentPath& facePath, double extentsDiagonal,
                          WallDistance& wall);

}  // namespace nb
