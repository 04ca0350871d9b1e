// How an entity meets a selection window: the prism over a rectangle of the
// view's XY plane. The bounding box settles the clear cases; when it only
// overlaps the window, the kernel's distance between the shape and the
// prism decides whether the shape itself crosses it.
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>

#include "emulator//modeler/geometry.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/occt_convert.h"

namespace nbemu::modeler {

namespace {

// Touching counts as crossing, as an edge on the window's border does.
constexpr double kTouching = 1e-7;

TopoDS_Shape inView(const TopoDS_Shape& shape, const AcGeMatrix3d& toView) {
  gp_Trsf trsf;
  if (occt::toTrsf(toView, trsf)) return BRepBuilderAPI_Transform(shape, trsf, true).Shape();
  return BRepBuilderAPI_GTransform(shape, occt::toGTrsf(toView), true).Shape();
}

}  // namespace

WindowMeet meetWindow(const AcDbEntity& entity, const AcGeMatrix3d& toView, double x0, double y0,
                      double x1, double y1) {
  const Geometry* g = geometryOf(entity);
  if (!g || g->isEmpty()) return WindowMeet::kOutside;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  try {
    const TopoDS_Shape shape = inView(g->shape(), toView);
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, /*useTriangulation=*/false, /*useShapeTolerance=*/false);
    if (box.IsVoid()) return WindowMeet::kOutside;
    double bx0, by0, bz0, bx1, by1, bz1;
    box.Get(bx0, by0, bz0, bx1, by1, bz1);
    if (bx0 >= x0 && bx1 <= x1 && by0 >= y0 && by1 <= y1) return WindowMeet::kInside;
    if (bx1 < x0 || bx0 > x1 || by1 < y0 || by0 > y1) return WindowMeet::kOutside;
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return WindowMeet::kOutside;
    // Taller than the shape, so a shape that holds part of the prism inside
    // it still meets the prism's faces.
    const TopoDS_Shape prism =
        BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, bz0 - 1), gp_Pnt(x1, y1, bz1 + 1)).Shape();
    BRepExtrema_DistShapeShape distance(shape, prism);
    if (distance.IsDone() && distance.Value() <= kTouching) return WindowMeet::kCrossing;
    return WindowMeet::kOutside;
  } catch (const Standard_Failure&) {
    return WindowMeet::kOutside;
  }
}

}  // namespace nbemu::modeler
