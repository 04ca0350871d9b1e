/*
 * Bounds a flat face by its edges alone, since a flat region reaches its extremes on its boundary.
 * planarFaceExtents gives addEdge a fresh box for each edge, unites these, and widens the caller's
 * box only at the end. What that box already held therefore stays in it.
 */
#include "emulator/modeler/planar_extents.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <BndLib.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include "emulator/modeler/basis_geometry.h"

namespace nbemu {

namespace {

void addEdge(const TopoDS_Edge& edge, Bnd_Box& box) {
  TopLoc_Location location;
  double first = 0, last = 0;
  if (const Geom_Curve* curve = basisCurve(edge, location, first, last)) {
    const Handle(Standard_Type)& type = curve->DynamicType();
    if (type == STANDARD_TYPE(Geom_Line)) {
      gp_Lin line = static_cast<const Geom_Line*>(curve)->Lin();
      // The curve is in its own coordinates; without this a moved edge would be bounded where it
      // was before the move.
      if (!location.IsIdentity()) line.Transform(location.Transformation());
      BndLib::Add(line, first, last, 0., box);
      return;
    }
    if (type == STANDARD_TYPE(Geom_Circle)) {
      gp_Circ circle = static_cast<const Geom_Circle*>(curve)->Circ();
      if (!location.IsIdentity()) circle.Transform(location.Transformation());
      BndLib::Add(circle, first, last, 0., box);
      return;
    }
  }
  // The adaptor throws on an edge with neither a 3D curve nor a curve on a surface; such an edge
  // adds nothing.
  if (!BRep_Tool::IsGeometric(edge)) return;
  const BRepAdaptor_Curve adaptor(edge);
  BndLib_Add3dCurve::AddOptimal(adaptor, 0., box);
}

}  // namespace

bool planarFaceExtents(const TopoDS_Face& face, Bnd_Box& box) {
  TopLoc_Location location;
  const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
  // The type must match exactly, so a trimmed surface over a plane is refused too.
  if (surface.IsNull() || surface->DynamicType() != STANDARD_TYPE(Geom_Plane)) return false;
  TopExp_Explorer edges(face, TopAbs_EDGE);
  if (!edges.More()) return false;
  Bnd_Box all;
  for (; edges.More(); edges.Next()) {
    Bnd_Box one;
    addEdge(TopoDS::Edge(edges.Current()), one);
    all.Add(one);
  }
  // The kernel takes the face's corners, gap included, into the box.
  if (!all.IsVoid()) {
    double x0, y0, z0, x1, y1, z1;
    all.Get(x0, y0, z0, x1, y1, z1);
    // Get has already widened the corners by the gap: 0 to 10 with gap 0.1 arrives as -0.1 to
    // 10.1.
    box.Update(x0, y0, z0, x1, y1, z1);
  }
  return true;
}

}  // namespace nbemu
