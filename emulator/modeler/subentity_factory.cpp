#include "emulator/modeler/subentity_factory.h"
#include "emulator/db/object_access.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "emulator/modeler/curve_geometry.h"
#include "emulator/modeler/face_data.h"
#include "emulator/modeler/geometry.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"

namespace nbemu {

namespace {
template <class Entity>
AcDbEntity* withShape(const TopoDS_Shape& shape) {
  auto* entity = new Entity();
  nbemu::geometryOf(*entity)->setShape(shape);
  return entity;
}

int count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  int n = 0;
  for (TopExp_Explorer e(shape, type); e.More() && n < 2; e.Next()) ++n;
  return n;
}
}  // namespace

bool isPlanar(const TopoDS_Face& face) {
  try {
    BRepAdaptor_Surface surface(face, false);
    switch (surface.GetType()) {
      case GeomAbs_Plane:
        return true;
      case GeomAbs_BSplineSurface:
      case GeomAbs_BezierSurface: {
        // A plane reshaped by a non-uniform scale comes back as a spline.
        Handle(Geom_Surface) s = BRep_Tool::Surface(face);
        return !s.IsNull() && GeomLib_IsPlanarSurface(s, 1e-9).IsPlanar();
      }
      default:
        return false;
    }
  } catch (const Standard_Failure&) {
    return false;
  }
}

AcDbEntity* entityForFace(const TopoDS_Face& face) {
  if (face.IsNull()) return nullptr;
  return isPlanar(face) ? withShape<AcDbRegion>(face) : withShape<AcDbBody>(face);
}

AcDbEntity* entityForFace(const Geometry& geometry, int index) {
  const std::shared_ptr<FaceData>& data = geometry.faceData(index);
  if (!data || data->face().IsNull()) return nullptr;
  geometry.mapFaceAlone(index);
  AcDbEntity* entity =
      data->planar() ? withShape<AcDbRegion>(data->face()) : withShape<AcDbBody>(data->face());
  nbemu::geometryOf(*entity)->shareFaceData(data);
  return entity;
}

namespace {
AcDbEntity* entityOfKind(const TopoDS_Edge& edge, curves::Kind kind) {
  switch (kind) {
    case curves::Kind::kLine:
      return withShape<AcDbLine>(edge);
    case curves::Kind::kArc:
      return withShape<AcDbArc>(edge);
    case curves::Kind::kCircle:
      return withShape<AcDbCircle>(edge);
    case curves::Kind::kEllipse:
      return withShape<AcDbEllipse>(edge);
    case curves::Kind::kOther:
      break;
  }
  return withShape<AcDbSpline>(edge);
}
}  // namespace

AcDbEntity* entityForEdge(const TopoDS_Edge& edge) {
  if (edge.IsNull()) return nullptr;
  return entityOfKind(edge, curves::kindOf(edge));
}

AcDbEntity* entityForEdge(const Geometry& geometry, int index) {
  const TopoDS_Edge& edge = geometry.edge(index);
  if (edge.IsNull()) return nullptr;
  return entityOfKind(edge, geometry.edgeKind(index));
}

AcDbEntity* entityForShape(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return nullptr;
  if (count(shape, TopAbs_SOLID) > 0) return withShape<AcDb3dSolid>(shape);
  const int faces = count(shape, TopAbs_FACE);
  if (faces == 1) return entityForFace(TopoDS::Face(TopExp_Explorer(shape, TopAbs_FACE).Current()));
  if (faces == 0 && count(shape, TopAbs_EDGE) == 1)
    return entityForEdge(TopoDS::Edge(TopExp_Explorer(shape, TopAbs_EDGE).Current()));
  return withShape<AcDbBody>(shape);
}

}  // namespace nbemu
