// The steps of pickPlacementFrame after the picks: the one-arc branch and
// the two-straight-edge branch, and what both use.
#pragma once

#include <cstdint>

#include "frame/read_open.h"
#include "host/acdb.h"
#include "host/ge/acge.h"

namespace nb {

// One accepted edge pick.
using EdgePick = Pick;

// pickPlacementFrame's outputs, as the branches fill them.
struct FrameOutputs {
  AcGePoint3d& origin;
  AcGeVector3d& faceNormal;
  AcGeVector3d& xDirection;
  AcDbObjectId& solidId;
  AcDbFullSubentPath& facePath;
  std::int32_t& edgeMode;
  double& arcRadius;
  double& arcStartAngle;
  double& arcEndAngle;
  AcGePoint3d& edgePoint1;
  AcGePoint3d& edgePoint2;
  AcGePoint3d& edgePoint3;
  AcGePoint3d& edgePoint4;
  double& offset1;
  double& offset2;
};

// The first edge is an arc: the frame from it. 1 done, 0 refused.
int arcFrame(FrameOutputs& out, const EdgePick& first);
// Two straight edges: the UCS, the placement point, the distances and the
// frame. 1 done, 0 refused or cancelled.
int twoEdgeFrame(FrameOutputs& out, const EdgePick& first, const EdgePick& second);

// Switches the highlight of a picked edge of the open solid. The highlight
// goes through the pick's container path, so the solid itself is not asked.
void showPickedEdge(const AcDbEntity* solid, const EdgePick& pick);
void hidePickedEdge(const AcDbEntity* solid, const EdgePick& pick);

// The block transform that applies to a solid picked inside exactly one
// block reference (nested set); with one container, or more than two,
// nothing is transformed. False ("\nARX: Can't open entity for Read."
// printed) when that reference cannot be opened.
bool blockTransformOf(const EdgePick& pick, AcGeMatrix3d& transform, bool& nested);

// The edge entity the open solid gives for an edge GS marker (null when
// none): asked of the solid itself, first path.
OwnedEntity edgeEntityAt(const AcDbEntity* solid, int gsMarker);

}  // namespace nb
