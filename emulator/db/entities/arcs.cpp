// Arcs, circles, ellipses and splines: curve entities whose values come from
// their edge's curve. Angles are measured about the normal from the
// reference direction the host's arbitrary-axis rule gives for it.
#include "emulator/core/rx_define.h"
#include "emulator/db/entities/curve_shape.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/curve_geometry.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "host/dbcurves.h"

NB_RX_DEFINE_MEMBERS(AcDbArc, AcDbCurve)
NB_RX_DEFINE_MEMBERS(AcDbCircle, AcDbCurve)
NB_RX_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve)
NB_RX_DEFINE_MEMBERS(AcDbSpline, AcDbCurve)

using nbemu::occt::toAcGe;
using nbemu::occt::toGp;

namespace {
nbemu::curves::CircleData circleOf(const AcDbCurve& curve) {
  nbemu::curves::CircleData data;
  data.center = gp_Pnt(0, 0, 0);
  data.normal = gp_Dir(0, 0, 1);
  const TopoDS_Edge edge = nbemu::curveEdge(curve);
  if (!edge.IsNull()) nbemu::curves::circleData(edge, data);
  return data;
}
}  // namespace

// ---- AcDbArc ------------------------------------------------------------------
AcDbArc::AcDbArc() {
  nbemu::setGeometry(*this, new nbemu::Geometry);
}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                 double startAngle, double endAngle) {
  nbemu::setGeometry(*this, new nbemu::Geometry(nbemu::curves::makeArc(
                                toGp(center), toGp(normal), radius, startAngle, endAngle)));
}

AcGePoint3d AcDbArc::center() const {
  return toAcGe(circleOf(*this).center);
}
double AcDbArc::radius() const {
  return circleOf(*this).radius;
}
double AcDbArc::startAngle() const {
  return circleOf(*this).startAngle;
}
double AcDbArc::endAngle() const {
  return circleOf(*this).endAngle;
}
AcGeVector3d AcDbArc::normal() const {
  return toAcGe(circleOf(*this).normal);
}

// ---- AcDbCircle -----------------------------------------------------------------
AcDbCircle::AcDbCircle() {
  nbemu::setGeometry(*this, new nbemu::Geometry);
}

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) {
  nbemu::setGeometry(
      *this, new nbemu::Geometry(nbemu::curves::makeCircle(toGp(center), toGp(normal), radius)));
}

AcGePoint3d AcDbCircle::center() const {
  return toAcGe(circleOf(*this).center);
}
double AcDbCircle::radius() const {
  return circleOf(*this).radius;
}
AcGeVector3d AcDbCircle::normal() const {
  return toAcGe(circleOf(*this).normal);
}

// ---- AcDbEllipse -----------------------------------------------------------------
namespace {
nbemu::curves::EllipseData ellipseOf(const AcDbCurve& curve) {
  nbemu::curves::EllipseData data;
  data.center = gp_Pnt(0, 0, 0);
  data.normal = gp_Dir(0, 0, 1);
  data.majorAxis = gp_Vec(0, 0, 0);
  const TopoDS_Edge edge = nbemu::curveEdge(curve);
  if (!edge.IsNull()) nbemu::curves::ellipseData(edge, data);
  return data;
}
}  // namespace

AcDbEllipse::AcDbEllipse() {
  nbemu::setGeometry(*this, new nbemu::Geometry);
}

AcGePoint3d AcDbEllipse::center() const {
  return toAcGe(ellipseOf(*this).center);
}
AcGeVector3d AcDbEllipse::normal() const {
  return toAcGe(ellipseOf(*this).normal);
}
AcGeVector3d AcDbEllipse::majorAxis() const {
  return toAcGe(ellipseOf(*this).majorAxis);
}
double AcDbEllipse::radiusRatio() const {
  return ellipseOf(*this).radiusRatio;
}

// ---- AcDbSpline ------------------------------------------------------------------
AcDbSpline::AcDbSpline() {
  nbemu::setGeometry(*this, new nbemu::Geometry);
}
