// The kernel shape a curve entity holds: an edge, or a vertex for a line
// whose two points coincide.
#pragma once

#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

#include "host/dbobject.h"

namespace nbemu {

// Null when the entity holds no edge.
TopoDS_Edge curveEdge(const AcDbEntity& entity);
// The vertex's point of a zero-length line; false when there is none.
bool curvePoint(const AcDbEntity& entity, gp_Pnt& point);

}  // namespace nbemu
