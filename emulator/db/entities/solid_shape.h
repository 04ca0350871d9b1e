// Shapes of solids after a Boolean or a cut: the solids of a result, one
// bare solid when there is one, and the checks a result passes before a
// solid takes it.
#pragma once

#include <TopoDS_Shape.hxx>

namespace nbemu {

// The solids in shape: the solid itself when there is exactly one, a
// compound of them when there are several, a null shape when there is none.
TopoDS_Shape solidsOf(const TopoDS_Shape& shape);

// True when shape is not null and passes the kernel's validity check.
bool isValidSolid(const TopoDS_Shape& shape);

// The volume the shape's solids enclose.
double volumeOf(const TopoDS_Shape& shape);

}  // namespace nbemu
