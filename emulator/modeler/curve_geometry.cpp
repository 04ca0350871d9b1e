#include "emulator/modeler/curve_geometry.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <cmath>
#include "emulator/modeler/basis_geometry.h"

namespace nbemu::curves {

namespace {
constexpr double kTwoPi = 2.0 * M_PI;

double normalAngle(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a = 0;
  return a;
}

bool reversed(const TopoDS_Edge& edge) {
  return edge.Orientation() == TopAbs_REVERSED;
}
}  // namespace

Kind kindOf(const TopoDS_Edge& edge) {
  try {
    // The curve's own type tells, as the adaptor reads it (through the
    // trims to the basis curve), without building the adaptor; an edge with
    // no 3D curve is read through the adaptor, from its curve on a surface.
    TopLoc_Location location;
    double first = 0, last = 0;
    if (const Geom_Curve* basis = basisCurve(edge, location, first, last)) {
      const Handle(Standard_Type)& type = basis->DynamicType();
      if (type == STANDARD_TYPE(Geom_Line)) return Kind::kLine;
      if (type == STANDARD_TYPE(Geom_Circle)) return isClosed(edge) ? Kind::kCircle : Kind::kArc;
      if (type == STANDARD_TYPE(Geom_Ellipse)) return Kind::kEllipse;
      return Kind::kOther;
    }
    BRepAdaptor_Curve curve(edge);
    switch (curve.GetType()) {
      case GeomAbs_Line:
        return Kind::kLine;
      case GeomAbs_Circle:
        return isClosed(edge) ? Kind::kCircle : Kind::kArc;
      case GeomAbs_Ellipse:
        return Kind::kEllipse;
      default:
        return Kind::kOther;
    }
  } catch (const Standard_Failure&) {
    return Kind::kOther;
  }
}

bool endPoints(const TopoDS_Edge& edge, gp_Pnt& start, gp_Pnt& end) {
  if (edge.IsNull()) return false;
  TopoDS_Vertex first, last;
  TopExp::Vertices(edge, first, last, true);
  if (!first.IsNull() && !last.IsNull()) {
    start = BRep_Tool::Pnt(first);
    end = BRep_Tool::Pnt(last);
    return true;
  }
  try {
    BRepAdaptor_Curve curve(edge);
    start = curve.Value(reversed(edge) ? curve.LastParameter() : curve.FirstParameter());
    end = curve.Value(reversed(edge) ? curve.FirstParameter() : curve.LastParameter());
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

bool isClosed(const TopoDS_Edge& edge) {
  if (edge.IsNull()) return false;
  TopoDS_Vertex first, last;
  TopExp::Vertices(edge, first, last, true);
  if (!first.IsNull() && !last.IsNull()) {
    // The end points are the vertices' (as endPoints reads them).
    if (first.IsSame(last)) return true;
    return BRep_Tool::Pnt(first).Distance(BRep_Tool::Pnt(last)) <= BRep_Tool::Tolerance(edge);
  }
  gp_Pnt start, end;
  if (!endPoints(edge, start, end)) return false;
  TopExp::Vertices(edge, first, last);
  if (!first.IsNull() && first.IsSame(last)) return true;
  return start.Distance(end) <= BRep_Tool::Tolerance(edge);
}

bool closestPoint(const TopoDS_Edge& edge, const gp_Pnt& given, bool extend, gp_Pnt& closest) {
  try {
    double f = 0, l = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, f, l);
    if (curve.IsNull()) return false;
    if (extend) {
      Handle(Geom_Curve) basis = curve;
      while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(basis))
        basis = trimmed->BasisCurve();
      if (auto line = Handle(Geom_Line)::DownCast(basis)) {
        const gp_Lin lin = line->Lin();
        closest = ElCLib::Value(ElCLib::Parameter(lin, given), lin);
        return true;
      }
      if (basis->IsKind(STANDARD_TYPE(Geom_Circle)) || basis->IsKind(STANDARD_TYPE(Geom_Ellipse))) {
        GeomAPI_ProjectPointOnCurve onWhole(given, basis);
        if (onWhole.NbPoints() > 0) {
          closest = onWhole.NearestPoint();
          return true;
        }
      }
    }
    // Within the edge: the nearest foot of a perpendicular, or an end point.
    gp_Pnt start, end;
    bool found = endPoints(edge, start, end);
    if (found) closest = given.Distance(start) <= given.Distance(end) ? start : end;
    GeomAPI_ProjectPointOnCurve onEdge(given, curve, f, l);
    if (onEdge.NbPoints() > 0 && (!found || onEdge.LowerDistance() < given.Distance(closest))) {
      closest = onEdge.NearestPoint();
      found = true;
    }
    return found;
  } catch (const Standard_Failure&) {
    return false;
  }
}

gp_Dir referenceAxis(const gp_Dir& normal) {
  const double limit = 1.0 / 64.0;
  const gp_Dir axis = std::abs(normal.X()) < limit && std::abs(normal.Y()) < limit
                          ? gp_Dir(0, 1, 0)
                          : gp_Dir(0, 0, 1);
  return axis.Crossed(normal);
}

bool circleData(const TopoDS_Edge& edge, CircleData& data) {
  try {
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Circle) return false;
    const gp_Circ circ = curve.Circle();
    data.center = circ.Location();
    data.radius = circ.Radius();
    data.normal = circ.Axis().Direction();
    if (reversed(edge)) data.normal.Reverse();
    gp_Pnt start, end;
    if (!endPoints(edge, start, end)) return false;
    const gp_Dir x = referenceAxis(data.normal);
    const gp_Dir y = data.normal.Crossed(x);
    const gp_Vec toStart(data.center, start);
    const double angle = std::atan2(toStart.Dot(gp_Vec(y)), toStart.Dot(gp_Vec(x)));
    data.startAngle = normalAngle(angle);
    data.endAngle = normalAngle(angle + (curve.LastParameter() - curve.FirstParameter()));
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

bool ellipseData(const TopoDS_Edge& edge, EllipseData& data) {
  try {
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Ellipse) return false;
    const gp_Elips elips = curve.Ellipse();
    data.center = elips.Location();
    data.normal = elips.Axis().Direction();
    if (reversed(edge)) data.normal.Reverse();
    data.majorAxis = gp_Vec(elips.XAxis().Direction()) * elips.MajorRadius();
    data.radiusRatio = elips.MajorRadius() > 0 ? elips.MinorRadius() / elips.MajorRadius() : 1.0;
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

TopoDS_Edge makeLine(const gp_Pnt& start, const gp_Pnt& end) {
  if (start.Distance(end) <= Precision::Confusion()) return {};
  try {
    BRepBuilderAPI_MakeEdge make(start, end);
    return make.IsDone() ? make.Edge() : TopoDS_Edge();
  } catch (const Standard_Failure&) {
    return {};
  }
}

TopoDS_Edge makeArc(const gp_Pnt& center, const gp_Vec& normal, double radius, double startAngle,
                    double endAngle) {
  if (!(radius > Precision::Confusion()) || normal.Magnitude() <= Precision::Confusion()) return {};
  try {
    const gp_Dir n(normal);
    gp_Circ circ(gp_Ax2(center, n, referenceAxis(n)), radius);
    double a0 = normalAngle(startAngle), a1 = normalAngle(endAngle);
    if (a1 <= a0 + Precision::Angular()) a1 += kTwoPi;
    BRepBuilderAPI_MakeEdge make(circ, a0, a1);
    return make.IsDone() ? make.Edge() : TopoDS_Edge();
  } catch (const Standard_Failure&) {
    return {};
  }
}

TopoDS_Edge makeCircle(const gp_Pnt& center, const gp_Vec& normal, double radius) {
  if (!(radius > Precision::Confusion()) || normal.Magnitude() <= Precision::Confusion()) return {};
  try {
    const gp_Dir n(normal);
    BRepBuilderAPI_MakeEdge make(gp_Circ(gp_Ax2(center, n, referenceAxis(n)), radius));
    return make.IsDone() ? make.Edge() : TopoDS_Edge();
  } catch (const Standard_Failure&) {
    return {};
  }
}

}  // namespace nbemu::curves
