// An edge's curve and a face's surface as the kernel stores them, through
// any trims to the basis: what their own type tells without building an
// adaptor (an adaptor reads through the trims the same way). Types are
// compared, not cast: a cast across the kernel's libraries compares type
// names.
#pragma once

#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

namespace nbemu {

// Null for an edge with no curve in space (only curves on its faces).
inline const Geom_Curve* basisCurve(const TopoDS_Edge& edge, TopLoc_Location& location,
                                    double& first, double& last) {
  const Geom_Curve* curve = BRep_Tool::Curve(edge, location, first, last).get();
  while (curve && curve->DynamicType() == STANDARD_TYPE(Geom_TrimmedCurve))
    curve = static_cast<const Geom_TrimmedCurve*>(curve)->BasisCurve().get();
  return curve;
}

inline const Geom_Surface* basisSurface(const TopoDS_Face& face, TopLoc_Location& location) {
  const Geom_Surface* surface = BRep_Tool::Surface(face, location).get();
  while (surface && surface->DynamicType() == STANDARD_TYPE(Geom_RectangularTrimmedSurface))
    surface = static_cast<const Geom_RectangularTrimmedSurface*>(surface)->BasisSurface().get();
  return surface;
}

}  // namespace nbemu
