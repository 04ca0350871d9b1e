// Boxes, cylinders and cones from the kernel's primitives.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/occt_convert.h"

namespace nbemu::modeler {

namespace {
AcDb3dSolid* solidOf(const TopoDS_Shape& shape) {
  auto* solid = new AcDb3dSolid();
  nbemu::geometryOf(*solid)->setShape(shape);
  return solid;
}

bool usable(double length) {
  return std::isfinite(length) && length > Precision::Confusion();
}

// A height below zero stands the primitive on its base downwards.
gp_Ax2 standing(const AcGePoint3d& base, double height) {
  return gp_Ax2(occt::toGp(base), height < 0 ? gp_Dir(0, 0, -1) : gp_Dir(0, 0, 1));
}
}  // namespace

AcDb3dSolid* makeBox(const AcGePoint3d& corner, const AcGePoint3d& opposite) {
  const gp_Pnt low(std::min(corner.x, opposite.x), std::min(corner.y, opposite.y),
                   std::min(corner.z, opposite.z));
  const gp_Pnt high(std::max(corner.x, opposite.x), std::max(corner.y, opposite.y),
                    std::max(corner.z, opposite.z));
  if (!usable(high.X() - low.X()) || !usable(high.Y() - low.Y()) || !usable(high.Z() - low.Z()))
    return nullptr;
  try {
    return solidOf(BRepPrimAPI_MakeBox(low, high).Solid());
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}

AcDb3dSolid* makeCylinder(const AcGePoint3d& baseCenter, double radius, double height) {
  if (!usable(radius) || !usable(std::abs(height))) return nullptr;
  try {
    return solidOf(
        BRepPrimAPI_MakeCylinder(standing(baseCenter, height), radius, std::abs(height)).Solid());
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}

AcDb3dSolid* makeCone(const AcGePoint3d& baseCenter, double baseRadius, double height) {
  if (!usable(baseRadius) || !usable(std::abs(height))) return nullptr;
  try {
    return solidOf(
        BRepPrimAPI_MakeCone(standing(baseCenter, height), baseRadius, 0.0, std::abs(height))
            .Solid());
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}

}  // namespace nbemu::modeler
