#include "placement/opposite_face.h"

#include <cmath>
#include "frame/pick_subentity.h"
#include "host/dbbrep.h"

namespace nb {

namespace {

// A face matches when its area differs by less than this part of the
// reference face's.
constexpr double kAreaShare = 0.1;

}  // namespace

void WallChoice::offer(double distance, int faceIndex, const std::function<double()>& area) {
  // Strict comparisons: among equal distances the first scanned, the lowest
  // index, stays.
  if (distance > 0 && distance < nearestPositive_) nearestPositive_ = distance;
  if (!(distance < nearestMatching_)) return;
  if (!knownReferenceArea_) knownReferenceArea_ = referenceArea_();
  if (std::abs(area() - *knownReferenceArea_) < kAreaShare * *knownReferenceArea_) {
    nearestMatching_ = distance;
    matchingIndex_ = faceIndex;
  }
}

WallDistance WallChoice::result(double extentsDiagonal) const {
  WallDistance wall;
  wall.faceIndex = matchingIndex_;
  wall.distance = matchingIndex_ != -1 ? nearestMatching_ : nearestPositive_;
  if (wall.distance == 0.0) wall.distance = extentsDiagonal;
  return wall;
}

WallDistance selectWallDistance(const std::vector<WallCandidate>& candidates, double referenceArea,
                                double extentsDiagonal) {
  WallChoice choice([referenceArea] { return referenceArea; });
  for (const WallCandidate& c : candidates)
    choice.offer(c.distance, static_cast<int>(c.faceIndex), [&c] { return c.area; });
  return choice.result(extentsDiagonal);
}

bool oppositeFaceDistance(const AcDbEntity* solid, AcDbObjectId solidId,
                          const AcDbFullSubentPath& facePath, double extentsDiagonal,
                          WallDistance& wall) {
  OwnedEntity referenceFace(solid->subentPtr(facePath));
  const AcDbRegion* referenceRegion = AcDbRegion::cast(referenceFace.get());
  if (!referenceRegion) return false;
  AcGePlane reference;
  referenceRegion->getPlane(reference);
  AcGePoint3d onReference = reference.pointOnPlane();

  auto areaOf = [](const AcDbRegion* region) {
    double area = 0;
    region->getArea(area);
    return area;
  };
  WallChoice choice([&] { return areaOf(referenceRegion); });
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
    const AcGePoint3d onFace =
        plane.closestPointToPlanarEnt(reference, onReference, AcGeContext::gTol);
    choice.offer(onFace.distanceTo(onReference), i, [&] { return areaOf(region); });
  }
  wall = choice.result(extentsDiagonal);
  return true;
}

}  // namespace nb
