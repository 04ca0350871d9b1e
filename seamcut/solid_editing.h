// The drawing operations the seam cut chains to cut a solid open along a
// straight line on one of its curved faces: a copy of the solid in model
// space (the user's solid is never changed), a wedge one hundredth of a
// degree wide cut out of the copy at a plane through an axis, and the
// wedge's straight edges at a point as lines of their own.
#pragma once

#include "host/acdb.h"
#include "host/ge/acge.h"

namespace nb {

// 0.01 degree in radians.
constexpr double kWedgeAngle = 1.7453292519943296e-4;

// Adds a copy of the entity to model space, in world coordinates, and sets
// newId (left as given when the drawing refuses it). A 3D solid is copied
// whole; anything else is exploded and its first piece taken. RTNORM or
// RTERROR (the value set to nil when the entity cannot be opened).
int copySolidToModelSpace(AcDbObjectId id, AcDbObjectId& newId);
// With transformFlag set the copy is moved by transform (the block transform
// of the reference that holds the solid).
int copySolidToModelSpace(AcDbObjectId id, AcDbObjectId& newId, bool transformFlag,
                          const AcGeMatrix3d& transform);

// Cuts from the solid the wedge between the plane through a, e and p (the
// axis being the line through a and p) and that plane turned by
// kWedgeAngle about the axis. The wedge and the emptied remainder join model
// space; wedgeId names the wedge. RTNORM, or RTERROR with an alert (prompt
// 276 for a slice, 275 for the union) after which the pieces are erased.
int cutWedge(AcDbObjectId& solidId, AcDbObjectId& wedgeId, const AcGePoint3d& a,
             const AcGePoint3d& e, const AcGePoint3d& p);

// Adds to model space, as lines of their own, the straight edges of the
// entity that start or end at point; their ids are appended to lines.
// RTNORM, or 0 when the entity cannot be opened or closed or a line cannot
// be added (the lines added before it stay).
int addEdgeLinesAtPoint(AcDbObjectId id, const AcGePoint3d& point, AcDbObjectIdArray& lines);

}  // namespace nb
