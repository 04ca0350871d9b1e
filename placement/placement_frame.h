// The interactive core of placement. The user picks one circular-arc edge,
// or two straight edges of one solid and then a placement point and a
// distance from each edge; from this comes a placement frame: an origin, the
// normal of the face carrying the edge(s), an in-plane direction and the
// picked edges' data, all in world coordinates. Two straight edges leave the
// three-point UCS through them current. Runs with the world UCS current.
//
// Every output is the caller's, initialised by it (points and vectors zero,
// edgeMode -1, facePath empty, containerIds empty); an output that a branch
// does not set keeps the caller's value.
#pragma once

#include <cstdint>

#include "host/acdb.h"
#include "host/ge/acge.h"

namespace nb {

enum PlacementFrameResult {
  kFrameRefused = 0,    // cancelled or a check failed; a message was printed
  kFrameDone = 1,       // a frame was computed
  kFramePartType = -1,  // checkPartType 1 and the first pick was an "ADPART"
};

// edgeMode: 1 one arc edge, 0 two straight edges. Arc: origin the centre,
// xDirection centre minus end point, edgePoint1 the end point (not set by
// the older host's build), the radius and angles as the arc reports them.
// Two edges: origin where the shifted edge lines meet, xDirection the first
// plane point minus the second, the four end points, the distances used.
// facePath names the face relative to the solid itself. containerIds: the
// first accepted pick's container ids, the solid first, outermost last.
int pickPlacementFrame(AcGePoint3d& origin, AcGeVector3d& faceNormal, AcGeVector3d& xDirection,
                       AcDbObjectId& solidId, AcDbFullSubentPath& facePath, std::int32_t& edgeMode,
                       double& arcRadius, double& arcStartAngle, double& arcEndAngle,
                       AcGePoint3d& edgePoint1, AcGePoint3d& edgePoint2, AcGePoint3d& edgePoint3,
                       AcGePoint3d& edgePoint4, double& offset1, double& offset2,
                       short checkPartType, AcDbObjectIdArray& containerIds);

}  // namespace nb
