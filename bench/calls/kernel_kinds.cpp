/*
 * Tells the kind of an edge's curve or a face's surface by comparing the exact dynamic type of its
 * stored geometry. Trims are peeled off first, since a trimmed line or plane has a type of its own
 * that would match no comparison. Faces pass through basisSurface before their surface is sorted.
 */
#include "bench/calls/kernel_kinds.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopLoc_Location.hxx>

namespace nbbench {

GeomAbs_CurveType curveType(const TopoDS_Edge& edge) {
  TopLoc_Location location;
  double first = 0, last = 0;
  // This overload gives the stored curve unmoved, sparing a transformed copy; location and range
  // stay unused because neither changes the kind.
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
  if (curve.IsNull()) return BRepAdaptor_Curve(edge).GetType();
  while (curve->DynamicType() == STANDARD_TYPE(Geom_TrimmedCurve))
    curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
  const Handle(Standard_Type)& type = curve->DynamicType();
  if (type == STANDARD_TYPE(Geom_Line)) return GeomAbs_Line;
  if (type == STANDARD_TYPE(Geom_Circle)) return GeomAbs_Circle;
  if (type == STANDARD_TYPE(Geom_Ellipse)) return GeomAbs_Ellipse;
  return GeomAbs_OtherCurve;
}

Handle(Geom_Surface) basisSurface(const TopoDS_Face& face, TopLoc_Location& location) {
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  // A face may carry no surface, so null is tested before the type is read.
  while (!surface.IsNull() &&
         surface->DynamicType() == STANDARD_TYPE(Geom_RectangularTrimmedSurface))
    surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)->BasisSurface();
  // Still in its own coordinates: a caller that needs positions must apply location.
  return surface;
}

GeomAbs_SurfaceType surfaceType(const TopoDS_Face& face) {
  TopLoc_Location location;
  return surfaceType(basisSurface(face, location));
}

GeomAbs_SurfaceType surfaceType(const Handle(Geom_Surface) & surface) {
  if (surface.IsNull()) return GeomAbs_OtherSurface;
  const Handle(Standard_Type)& type = surface->DynamicType();
  if (type == STANDARD_TYPE(Geom_Plane)) return GeomAbs_Plane;
  if (type == STANDARD_TYPE(Geom_CylindricalSurface)) return GeomAbs_Cylinder;
  if (type == STANDARD_TYPE(Geom_ConicalSurface)) return GeomAbs_Cone;
  return GeomAbs_OtherSurface;
}

}  // namespace nbbench
