// The descriptions of the faces a solid explodes into, as nested lists:
//   ("REGION" (("point" p ...) ("plane_surface" (ox oy oz nx ny nz))
//              ("straight_curve" (ex ey ez dx dy dz) ...)))
//   ("BODY"   (("point" p ...) ("cone_surface" (13 reals) ...)
//              ("straight_curve" ...)))
// Each function gives a chain its caller takes over, or null on failure
// (the reason printed).
#pragma once

#include "host/acdb.h"
#include "host/adsdefs.h"
#include "host/dbbrep.h"

namespace nb {

// ("point" p ...): the start and end points of the entity's curve edges,
// each once (the host's point equality, unrounded) in the order first met,
// each coordinate rounded to six decimals.
resbuf* collectEdgePoints(const AcDbEntity& entity);

// ("straight_curve" (E.x E.y E.z S.x-E.x S.y-E.y S.z-E.z) ...): for each line
// edge from S to E, its end point and the vector back to its start.
resbuf* collectStraightEdges(const AcDbEntity& entity);

// The region is open for read and stays open.
resbuf* describeRegion(const AcDbRegion& region);

// The body is open for read and stays open; bodyId is its id. Writes the
// body to the SAT file and reads its cone surfaces back.
resbuf* describeBody(const AcDbBody& body, AcDbObjectId bodyId);

// The description of a region or a body; for any other entity null with
// isDescribable false.
resbuf* describeFace(const AcDbEntity& face, AcDbObjectId faceId, bool& isDescribable);

}  // namespace nb
