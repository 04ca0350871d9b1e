// AcDbLine: a straight edge between its two points (a vertex while they
// coincide).
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <TopoDS_Vertex.hxx>

#include "emulator/core/rx_define.h"
#include "emulator/db/entities/curve_shape.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/curve_geometry.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "host/dbcurves.h"

NB_RX_DEFINE_MEMBERS(AcDbLine, AcDbCurve)

namespace {
TopoDS_Shape lineShape(const AcGePoint3d& start, const AcGePoint3d& end) {
  const TopoDS_Edge edge =
      nbemu::curves::makeLine(nbemu::occt::toGp(start), nbemu::occt::toGp(end));
  if (!edge.IsNull()) return edge;
  return BRepBuilderAPI_MakeVertex(nbemu::occt::toGp(start)).Vertex();
}
}  // namespace

AcDbLine::AcDbLine() {
  // Most lines made empty take an edge's shape next: the point at the
  // origin they start as is made once (never freed: lines may outlive
  // static destruction).
  static const TopoDS_Shape* const origin =
      new TopoDS_Shape(lineShape(AcGePoint3d::kOrigin, AcGePoint3d::kOrigin));
  nbemu::setGeometry(*this, new nbemu::Geometry(*origin));
}

AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) {
  nbemu::setGeometry(*this, new nbemu::Geometry(lineShape(start, end)));
}

AcGePoint3d AcDbLine::startPoint() const {
  AcGePoint3d point;
  getStartPoint(point);
  return point;
}

AcGePoint3d AcDbLine::endPoint() const {
  AcGePoint3d point;
  getEndPoint(point);
  return point;
}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
  if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  nbemu::geometryOf(*this)->setShape(lineShape(point, endPoint()));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
  if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  nbemu::geometryOf(*this)->setShape(lineShape(startPoint(), point));
  return Acad::eOk;
}
