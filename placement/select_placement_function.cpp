// nb_arx_select_placement: the placement frame of picked edges with the size
// of the solid and its wall distance, for LISP as one list:
//   origin, face normal, x direction, their cross product (unit vectors),
//   extents diagonal, wall distance, solid, edge mode, arc radius, start and
//   end angle, four edge points, two offsets, matching face index, and (not
//   in the older host's build) the list of container entity names.
// T when the first pick is an "ADPART" and the argument is 1; nil otherwise.
#include <cstdint>

#include "frame/drawing_helpers.h"
#include "frame/handlers.h"
#include "frame/read_open.h"
#include "host/ads.h"
#include "placement/opposite_face.h"
#include "placement/placement_frame.h"

namespace nb {

namespace {

// The placement frame's outputs, as initialised before the picks.
struct Placement {
  AcGePoint3d origin;
  AcGeVector3d faceNormal;
  AcGeVector3d xDirection;
  AcDbObjectId solidId;
  AcDbFullSubentPath facePath;
  std::int32_t edgeMode = -1;
  double arcRadius = 0, arcStartAngle = 0, arcEndAngle = 0;
  AcGePoint3d edgePoints[4];
  double offset1 = 0, offset2 = 0;
  AcDbObjectIdArray containerIds{0, 8};  // always empty in the older host
};

int pick(Placement& p, short checkPartType) {
  return pickPlacementFrame(p.origin, p.faceNormal, p.xDirection, p.solidId, p.facePath, p.edgeMode,
                            p.arcRadius, p.arcStartAngle, p.arcEndAngle, p.edgePoints[0],
                            p.edgePoints[1], p.edgePoints[2], p.edgePoints[3], p.offset1, p.offset2,
                            checkPartType, p.containerIds);
}

// v divided by its length; a vector of no length stays as it is.
AcGeVector3d unit(const AcGeVector3d& v) {
  const double length = v.length();
  return length > 0 ? v / length : v;
}

// Hands the list to LISP; false when it could not be built.
bool returnPlacement(const Placement& p, const AcGeVector3d& yDirection, double diagonal,
                     const WallDistance& wall) {
  ads_point origin, normal, xDirection, y, edge[4];
  toAdsPoint(origin, p.origin);
  toAdsPoint(normal, p.faceNormal);
  toAdsPoint(xDirection, p.xDirection);
  toAdsPoint(y, yDirection);
  for (int i = 0; i < 4; ++i) toAdsPoint(edge[i], p.edgePoints[i]);
  ads_name solid;
  acdbGetAdsName(solid, p.solidId);
  const int edgeMode = static_cast<short>(p.edgeMode);
  const int faceIndex = static_cast<short>(wall.faceIndex);

#if defined(NB_R13)
  resbuf* list = ads_buildlist(
      RT3DPOINT, origin, RT3DPOINT, normal, RT3DPOINT, xDirection, RT3DPOINT, y, RTREAL, diagonal,
      RTREAL, wall.distance, RTENAME, solid, RTSHORT, edgeMode, RTREAL, p.arcRadius, RTREAL,
      p.arcStartAngle, RTREAL, p.arcEndAngle, RT3DPOINT, edge[0], RT3DPOINT, edge[1], RT3DPOINT,
      edge[2], RT3DPOINT, edge[3], RTREAL, p.offset1, RTREAL, p.offset2, RTSHORT, faceIndex, 0);
#else
  resbuf* names = entityNameChain(p.containerIds);
  if (!names) return false;
  resbuf* list = ads_buildlist(
      RT3DPOINT, origin, RT3DPOINT, normal, RT3DPOINT, xDirection, RT3DPOINT, y, RTREAL, diagonal,
      RTREAL, wall.distance, RTENAME, solid, RTSHORT, edgeMode, RTREAL, p.arcRadius, RTREAL,
      p.arcStartAngle, RTREAL, p.arcEndAngle, RT3DPOINT, edge[0], RT3DPOINT, edge[1], RT3DPOINT,
      edge[2], RT3DPOINT, edge[3], RTREAL, p.offset1, RTREAL, p.offset2, RTSHORT, faceIndex, RTLB,
      RTRESBUF, names, RTLE, 0);
  if (!list) ads_relrb(names);  // a failed build leaves the chain with its maker
#endif
  if (!list) return false;
  ads_retlist(list);
  ads_relrb(list);
  return true;
}

}  // namespace

int nb_arx_select_placement(const resbuf* args) {
  // The flag is the first argument's short value; its type is not asked.
  const short checkPartType = static_cast<short>(args ? args->resval.rint : 0);
  ads_command(RTSTR, "_.ucs", RTSTR, "_w", 0);

  Placement p;
  const int result = pick(p, checkPartType);
  if (result == kFramePartType) {
    ads_rett();
    return RTERROR;
  }
  if (result != kFrameDone) {
    ads_retnil();
    return RTERROR;
  }

  const AcGeVector3d yDirection = unit(p.xDirection.crossProduct(p.faceNormal));
  p.faceNormal = unit(p.faceNormal);
  p.xDirection = unit(p.xDirection);

  double diagonal = 0;
  WallDistance wall;
  {
    ReadOpen solid(p.solidId, kCannotOpenForRead);
    if (!solid.isOpen()) {
      ads_retnil();
      return RTERROR;
    }
    AcDbExtents extents;
    solid->getGeomExtents(extents);
    diagonal = extents.minPoint().distanceTo(extents.maxPoint());
    if (!oppositeFaceDistance(solid.get(), p.solidId, p.facePath, diagonal, wall)) {
      // Without a planar face at the edge(s) there is no plane to measure
      // the wall from, and no frame to place on.
      ads_printf("\nNo planar face at the selected edge(s).");
      ads_retnil();
      return RTERROR;
    }
  }
  if (!returnPlacement(p, yDirection, diagonal, wall)) {
    ads_printf("\nARX: Out of memory.");
    ads_retnil();
    return RTERROR;
  }
  return RTNORM;
}

}  // namespace nb
