// Drawings the module's tests start from, built with the host's commands as
// a script would build them, and what the tests read back of a drawing.
#pragma once

#include <string>
#include <vector>

#include "host/dbblocks.h"
#include "tests/support/host_session.h"

namespace nbtest {

// A solid and what contains it, as a pick reports it.
struct PlacedSolid {
  AcDbObjectId solid;
  std::vector<AcDbObjectId> containers;  // block references, innermost first
  AcGeMatrix3d transform;                // solid's coordinates to world
};

// A box from corner to opposite in model space.
PlacedSolid addBox(HostSession& host, const AcGePoint3d& corner, const AcGePoint3d& opposite);
// The same box made a block and inserted once at (100, 50, 0), scale 2,
// turned 90 degrees, so that nothing of it stays where it was.
PlacedSolid boxInOneBlock(HostSession& host, const AcGePoint3d& corner,
                          const AcGePoint3d& opposite);
// The box's block inserted into a second block, that one inserted in model
// space: two references deep.
PlacedSolid boxInTwoBlocks(HostSession& host, const AcGePoint3d& corner,
                           const AcGePoint3d& opposite);

// The entities of model space, in drawing order.
std::vector<AcDbObjectId> modelSpace(HostSession& host);
std::string typeName(HostSession& host, AcDbObjectId id);
// An entity's extents in world coordinates (entities of model space).
AcDbExtents extents(HostSession& host, AcDbObjectId id);
// The LISP text of a point, for scripts and answers: "x,y,z".
std::string pointText(const AcGePoint3d& p);
// The entity name of id as a LISP value.
nbemu::lisp::Value nameValue(HostSession& host, AcDbObjectId id);

}  // namespace nbtest
