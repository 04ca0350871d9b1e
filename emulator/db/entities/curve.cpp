// AcDbCurve: what every curve answers from its edge.
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include "emulator/core/rx_define.h"
#include "emulator/db/entities/curve_shape.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/curve_geometry.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "host/dbcurves.h"

NB_RX_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)

namespace nbemu {

TopoDS_Edge curveEdge(const AcDbEntity& entity) {
  const Geometry* g = nbemu::geometryOf(entity);
  if (!g || g->isEmpty() || g->shape().ShapeType() != TopAbs_EDGE) return {};
  return TopoDS::Edge(g->shape());
}

bool curvePoint(const AcDbEntity& entity, gp_Pnt& point) {
  const Geometry* g = nbemu::geometryOf(entity);
  if (!g || g->isEmpty() || g->shape().ShapeType() != TopAbs_VERTEX) return false;
  point = BRep_Tool::Pnt(TopoDS::Vertex(g->shape()));
  return true;
}

}  // namespace nbemu

namespace {
Acad::ErrorStatus endPoint(const AcDbCurve& curve, bool start, AcGePoint3d& point) {
  gp_Pnt first, last;
  if (nbemu::curvePoint(curve, first)) {
    point = nbemu::occt::toAcGe(first);
    return Acad::eOk;
  }
  // Asked for both ends in turn: the geometry keeps them.
  const nbemu::Geometry* g = nbemu::geometryOf(curve);
  if (!g || !g->edgeEnds(first, last)) return Acad::eNotApplicable;
  point = nbemu::occt::toAcGe(start ? first : last);
  return Acad::eOk;
}
}  // namespace

bool AcDbCurve::isClosed() const {
  const TopoDS_Edge edge = nbemu::curveEdge(*this);
  return !edge.IsNull() && nbemu::curves::isClosed(edge);
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
  return endPoint(*this, true, point);
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
  return endPoint(*this, false, point);
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                               bool extend) const {
  gp_Pnt point;
  if (nbemu::curvePoint(*this, point)) {
    closest = nbemu::occt::toAcGe(point);
    return Acad::eOk;
  }
  const TopoDS_Edge edge = nbemu::curveEdge(*this);
  if (edge.IsNull() || !nbemu::curves::closestPoint(edge, nbemu::occt::toGp(given), extend, point))
    return Acad::eNotApplicable;
  closest = nbemu::occt::toAcGe(point);
  return Acad::eOk;
}
