#include "placement/opposite_face.h"

#include <cmath>
#include "frame/pick_subentity.h"
#include "host/dbbrep.h"

namespace nb {

namespace {

constexpr double kNone = 1e308;
// A face matches when its area differs by less than this part of the
// reference face's.
constexpr double kAreaShare = 0.1;

}  // namespace

WallDistance selectWallDistance(const std::vector<WallCandidate>& candidates, double referenceArea,
                                double extentsDiagonal) {
  double nearestPositive = kNone;
  double nearestMatching = kNone;
  int matchingIndex = -1;
  // Strict comparisons: among equal distances the first scanned, the lowest
  // index, stays.
  for (const WallCandidate& c : candidates) {
    if (c.distance > 0 && c.distance < nearestPositive) nearestPositive = c.distance;
    if (c.distance < nearestMatching &&
        std::abs(c.area - referenceArea) < kAreaShare * referenceArea) {
      nearestMatching = c.distance;
      matchingIndex = static_cast<int>(c.faceIndex);
    }
  }
  WallDistance wall;
  wall.faceIndex = matchingIndex;
  wall.distance = matchingIndex != -1 ? nearestMatching : nearestPositive;
  if (wall.distance == 0.0) wall.distance = extentsDiagonal;
  return wall;
}

bool oppositeFaceDistance(const AcDbEntity* solid, AcDbObjectId solidId,
                          const AcDbFullSubentPath& facePath, double extentsDiagonal,
                          WallDistance& wall) {
  AcGePlane reference;
  double referenceArea = 0;
  {
    OwnedEntity face(solid->subentPtr(facePath));
    const AcDbRegion* region = AcDbRegion::cast(face.get());
    if (!region) return false;
    region->getPlane(reference);
    region->getArea(referenceArea);
  }
  AcGePoint3d onReference = reference.pointOnPlane();

  std::vector<WallCandidate> candidates;
  for (int i = 1;; ++i) {
    const AcDbFullSubentPath path(solidId, AcDb::kFaceSubentType, i);
    if (path == facePath) continue;
    OwnedEntity face(solid->subentPtr(path));
    if (!face) break;
    const AcDbRegion* region = AcDbRegion::cast(face.get());
    if (!region) continue;  // not planar
    AcGePlane plane;
    region->getPlane(plane);
    if (!plane.isParallelTo(reference, AcGeContext::gTol) ||
        !plane.normal().isEqualTo(-reference.normal(), AcGeContext::gTol))
      continue;
    WallCandidate candidate;
    region->getArea(candidate.area);
    const AcGePoint3d onFace =
        plane.closestPointToPlanarEnt(reference, onReference, AcGeContext::gTol);
    candidate.distance = onFace.distanceTo(onReference);
    candidate.faceIndex = i;
    candidates.push_back(candidate);
  }
  wall = selectWallDistance(candidates, referenceArea, extentsDiagonal);
  return true;
}

}  // namespace nb
