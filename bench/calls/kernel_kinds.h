// The kinds of a face's surface and an edge's curve, read the cheapest way
// the kernel offers: the geometry's own type, through any trims to its
// basis, with no adaptor built. The kernel routes of the benchmarks ask
// these, so that they cost no more than the kernel must.
#pragma once

#include <GeomAbs_CurveType.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Geom_Surface.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

namespace nbbench {

// GeomAbs_OtherCurve for a type the kernel's adaptor would tell otherwise
// (a B-spline, an offset curve); an edge with no 3D curve goes through the
// adaptor.
GeomAbs_CurveType curveType(const TopoDS_Edge& edge);

// The face's surface through any trims, and where the face places it.
Handle(Geom_Surface) basisSurface(const TopoDS_Face& face, TopLoc_Location& location);

// Plane, cylinder or cone as such; any other surface GeomAbs_OtherSurface.
GeomAbs_SurfaceType surfaceType(const TopoDS_Face& face);
// The same of a surface basisSurface gave.
GeomAbs_SurfaceType surfaceType(const Handle(Geom_Surface) & basis);

}  // namespace nbbench
