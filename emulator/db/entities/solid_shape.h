// Shapes of solids after a Boolean or a cut: the solids of a result, one
// bare solid when there is one, and the checks a result passes before a
// solid takes it.
#pragma once

#include <TopoDS_Shape.hxx>

#include <vector>

#include "host/dbbrep.h"

namespace nbemu {

// The solids in shape: the solid itself when there is exactly one, a
// compound of them when there are several, a null shape when there is none.
TopoDS_Shape solidsOf(const TopoDS_Shape& shape);

// True when shape is not null and passes the kernel's validity check.
bool isValidSolid(const TopoDS_Shape& shape);

// The volume the shape's solids enclose.
double volumeOf(const TopoDS_Shape& shape);

// first united with, minus, or intersected with all of others: one Boolean
// with every tool (a chain of commons for an intersection), its result
// checked once. False when the kernel fails or the result is broken; a null
// result is nothing left.
bool combineAll(AcDb::BoolOperType operation, const TopoDS_Shape& first,
                const std::vector<TopoDS_Shape>& others, TopoDS_Shape& result);

}  // namespace nbemu
