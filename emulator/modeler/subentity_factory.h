// New entities (outside the drawing) for the pieces of a shape: a region for
// a planar face, a body for any other face, the curve entity that fits an
// edge, a 3D solid for a solid.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "host/dbobject.h"

namespace nbemu {

class Geometry;

bool isPlanar(const TopoDS_Face& face);
// The face's orientation is kept, so a region's normal still points out of
// the solid the face came from.
AcDbEntity* entityForFace(const TopoDS_Face& face);
// The same for face index of a shape's geometry: the entity shares the data
// kept for that face.
AcDbEntity* entityForFace(const Geometry& geometry, int index);
// AcDbLine, AcDbArc, AcDbCircle (a closed circle), AcDbEllipse, or AcDbSpline
// for every other curve.
AcDbEntity* entityForEdge(const TopoDS_Edge& edge);
// The same for edge index of a shape's geometry, its kind kept there.
AcDbEntity* entityForEdge(const Geometry& geometry, int index);
// A solid (or solids) → AcDb3dSolid; one face → as entityForFace; one edge →
// as entityForEdge; anything else → AcDbBody. Null for a null shape.
AcDbEntity* entityForShape(const TopoDS_Shape& shape);

}  // namespace nbemu
