// Moving a shape by any affine matrix of the host.
#pragma once

#include <TopoDS_Shape.hxx>

#include "host/acdb.h"
#include "host/ge/acge.h"

namespace nbemu {

// The shape moved by m: a similarity keeps every curve and surface type
// (BRepBuilderAPI_Transform); any other matrix, such as a non-uniform scale,
// reshapes the geometry (BRepBuilderAPI_GTransform). A singular matrix, or
// one the kernel cannot apply, gives an error status and leaves out alone.
Acad::ErrorStatus transformShape(const TopoDS_Shape& shape, const AcGeMatrix3d& m,
                                 TopoDS_Shape& out);

}  // namespace nbemu
