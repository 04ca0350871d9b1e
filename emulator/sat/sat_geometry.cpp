#include "emulator/sat/sat_geometry.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Elips.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

#include "emulator/modeler/basis_geometry.h"
#include "emulator/sat/sat_records.h"

namespace nbemu::sat {

namespace {

// A surface or curve the kernel cannot convert exactly (an offset, for one)
// is approximated within this distance.
constexpr double kApproximation = 1e-7;

RecordText& point(RecordText& r, const gp_XYZ& p) {
  return r.real(p.X()).real(p.Y()).real(p.Z());
}

const char* closure(bool closed) {
  return closed ? "closed" : "open";
}

// ---- Analytic surfaces ---------------------------------------------------------
// The writer's cones, spheres and tori have their normal pointing away from
// the axis (centre); the kernel's do when their frame is right-handed.

SurfaceRecord plane(RecordTable& t, const gp_Pln& pln) {
  const gp_Ax3& frame = pln.Position();
  const gp_Dir normal = frame.XDirection().Crossed(frame.YDirection());
  RecordText r(t, "plane-surface");
  point(r, frame.Location().XYZ());
  point(r, normal.XYZ());
  point(r, frame.XDirection().XYZ());
  r.word("forward_v").word("I I I I");
  return {std::move(r), false};
}

// The cone-surface record: axis point, unit axis, major axis (its length
// the radius there), ratio, the profile range, sin and cos of the half
// angle, the u scale (the reference radius), the sense, the surface ranges.
RecordText coneText(RecordTable& t, const gp_Pnt& center, const gp_Dir& axis, const gp_Dir& major,
                    double radius, double sine, double cosine) {
  RecordText r(t, "cone-surface");
  point(r, center.XYZ());
  point(r, axis.XYZ());
  point(r, major.XYZ() * radius);
  r.real(1).word("I I").real(sine).real(cosine).real(radius).word("forward").word("I I I I");
  return r;
}

SurfaceRecord cylinder(RecordTable& t, const gp_Cylinder& cyl) {
  const gp_Ax3& frame = cyl.Position();
  return {coneText(t, frame.Location(), frame.Direction(), frame.XDirection(), cyl.Radius(), 0, 1),
          !frame.Direct()};
}

std::optional<SurfaceRecord> cone(RecordTable& t, const gp_Cone& cone, const TopoDS_Face& face,
                                  std::string& error) {
  const gp_Ax3& frame = cone.Position();
  const double sine = std::sin(cone.SemiAngle());
  const double cosine = std::cos(cone.SemiAngle());
  gp_Pnt center = frame.Location();
  double radius = cone.RefRadius();
  if (radius <= Precision::Confusion()) {
    // The frame sits at the apex: the major axis needs a length, so the
    // record's centre moves along the axis to the widest end of the face.
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    const double v = std::fabs(radius + v0 * sine) > std::fabs(radius + v1 * sine) ? v0 : v1;
    center = center.Translated(gp_Vec(frame.Direction()) * (v * cosine));
    radius += v * sine;
    if (radius <= Precision::Confusion()) {
      error = "a cone face without extent";
      return std::nullopt;
    }
  }
  return SurfaceRecord{
      coneText(t, center, frame.Direction(), frame.XDirection(), radius, sine, cosine),
      !frame.Direct()};
}

SurfaceRecord sphere(RecordTable& t, const gp_Sphere& sphere) {
  const gp_Ax3& frame = sphere.Position();
  RecordText r(t, "sphere-surface");
  point(r, frame.Location().XYZ());
  r.real(sphere.Radius());
  point(r, frame.XDirection().XYZ());
  point(r, frame.Direction().XYZ());
  r.word("forward_v").word("I I I I");
  return {std::move(r), !frame.Direct()};
}

SurfaceRecord torus(RecordTable& t, const gp_Torus& torus) {
  const gp_Ax3& frame = torus.Position();
  RecordText r(t, "torus-surface");
  point(r, frame.Location().XYZ());
  point(r, frame.Direction().XYZ());
  r.real(torus.MajorRadius()).real(torus.MinorRadius());
  point(r, frame.XDirection().XYZ());
  r.word("forward_v").word("I I I I");
  return {std::move(r), !frame.Direct()};
}

// ---- B-splines -------------------------------------------------------------------
// SAT counts the end knots of a clamped B-spline once less than the kernel
// (degree, not degree + 1): there are sum(multiplicities) - degree + 1
// poles. Periodic and unclamped splines are clamped first.

template <class Knots>
void knots(RecordText& r, int count, const Knots& knotAndMultiplicity, int degree) {
  for (int i = 1; i <= count; ++i) {
    auto [knot, multiplicity] = knotAndMultiplicity(i);
    if (i == 1 || i == count) multiplicity = std::min(multiplicity, degree + 1) - 1;
    r.real(knot).integer(multiplicity);
  }
  r.lineBreak();
}

Handle(Geom_BSplineCurve) clamped(const Handle(Geom_BSplineCurve) & given) {
  Handle(Geom_BSplineCurve) curve = Handle(Geom_BSplineCurve)::DownCast(given->Copy());
  if (curve->IsPeriodic()) curve->SetNotPeriodic();
  const int ends = curve->Degree() + 1;
  if (curve->Multiplicity(1) != ends || curve->Multiplicity(curve->NbKnots()) != ends)
    curve->Segment(curve->FirstParameter(), curve->LastParameter());
  return curve;
}

Handle(Geom_BSplineSurface) clamped(const Handle(Geom_BSplineSurface) & given) {
  Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(given->Copy());
  if (s->IsUPeriodic()) s->SetUNotPeriodic();
  if (s->IsVPeriodic()) s->SetVNotPeriodic();
  const int uEnds = s->UDegree() + 1, vEnds = s->VDegree() + 1;
  if (s->UMultiplicity(1) != uEnds || s->UMultiplicity(s->NbUKnots()) != uEnds ||
      s->VMultiplicity(1) != vEnds || s->VMultiplicity(s->NbVKnots()) != vEnds) {
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    s->Segment(u0, u1, v0, v1);
  }
  return s;
}

RecordText splineCurveText(RecordTable& t, const Handle(Geom_BSplineCurve) & given) {
  Handle(Geom_BSplineCurve) c = clamped(given);
  const bool rational = c->IsRational();
  RecordText r(t, "intcurve-curve");
  r.word("forward").word("{").word("exactcur").word("full").word(rational ? "nurbs" : "nubs");
  r.integer(c->Degree()).word(closure(c->IsClosed())).integer(c->NbKnots()).lineBreak();
  knots(
      r, c->NbKnots(),
      [&](int i) {
        return std::pair{c->Knot(i), c->Multiplicity(i)};
      },
      c->Degree());
  for (int i = 1; i <= c->NbPoles(); ++i) {
    point(r, c->Pole(i).XYZ());
    if (rational) r.real(c->Weight(i));
    r.lineBreak();
  }
  r.real(0).word("null_surface").word("null_surface").word("nullbs").word("nullbs");
  r.word("}").word("I I");
  return r;
}

SurfaceRecord splineSurface(RecordTable& t, const Handle(Geom_BSplineSurface) & given) {
  Handle(Geom_BSplineSurface) s = clamped(given);
  const bool rational = s->IsURational() || s->IsVRational();
  RecordText r(t, "spline-surface");
  r.word("forward").word("{").word("exactsur").word("full").word(rational ? "nurbs" : "nubs");
  r.integer(s->UDegree()).integer(s->VDegree());
  r.word(closure(s->IsUClosed())).word(closure(s->IsVClosed())).word("none").word("none");
  r.integer(s->NbUKnots()).integer(s->NbVKnots()).lineBreak();
  knots(
      r, s->NbUKnots(),
      [&](int i) {
        return std::pair{s->UKnot(i), s->UMultiplicity(i)};
      },
      s->UDegree());
  knots(
      r, s->NbVKnots(),
      [&](int i) {
        return std::pair{s->VKnot(i), s->VMultiplicity(i)};
      },
      s->VDegree());
  // The control net row by row: u outer, v inner.
  for (int i = 1; i <= s->NbUPoles(); ++i) {
    for (int j = 1; j <= s->NbVPoles(); ++j) {
      point(r, s->Pole(i, j).XYZ());
      if (rational) r.real(s->Weight(i, j));
      r.lineBreak();
    }
  }
  r.real(0).word("}").word("I I I I");
  return {std::move(r), false};
}

// A free-form surface as a B-spline: converted exactly where the kernel can,
// else through the face converted whole, else approximated.
Handle(Geom_BSplineSurface) asBSpline(const TopoDS_Face& face) {
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return nullptr;
  try {
    return GeomConvert::SurfaceToBSplineSurface(surface);
  } catch (const Standard_Failure&) {
  }
  try {
    BRepBuilderAPI_NurbsConvert convert(face, true);
    TopExp_Explorer converted(convert.Shape(), TopAbs_FACE);
    if (converted.More()) {
      Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(
          BRep_Tool::Surface(TopoDS::Face(converted.Current())));
      if (!s.IsNull()) return s;
    }
  } catch (const Standard_Failure&) {
  }
  GeomConvert_ApproxSurface approx(surface, kApproximation, GeomAbs_C1, GeomAbs_C1, 9, 9, 100, 0);
  return approx.HasResult() ? approx.Surface() : nullptr;
}

Handle(Geom_BSplineCurve) asBSpline(const TopoDS_Edge& edge) {
  double first, last;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return nullptr;
  Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(curve, first, last);
  try {
    return GeomConvert::CurveToBSplineCurve(trimmed);
  } catch (const Standard_Failure&) {
  }
  GeomConvert_ApproxCurve approx(trimmed, kApproximation, GeomAbs_C1, 100, 9);
  return approx.HasResult() ? approx.Curve() : nullptr;
}

RecordText straight(RecordTable& t, const gp_Lin& line) {
  RecordText r(t, "straight-curve");
  point(r, line.Location().XYZ());
  point(r, line.Direction().XYZ());
  r.word("I I");
  return r;
}

// Circles (ratio 1) and ellipses: centre, normal, major axis at its length.
RecordText ellipse(RecordTable& t, const gp_Ax2& frame, double major, double ratio) {
  RecordText r(t, "ellipse-curve");
  point(r, frame.Location().XYZ());
  point(r, frame.Direction().XYZ());
  point(r, frame.XDirection().XYZ() * major);
  r.real(ratio).word("I I");
  return r;
}

// Any other curve as the B-spline the kernel converts it to.
std::optional<RecordText> convertedCurve(RecordTable& t, const TopoDS_Edge& edge,
                                         std::string& error) {
  Handle(Geom_BSplineCurve) spline = asBSpline(edge);
  if (spline.IsNull()) {
    error = "a curve the kernel cannot convert to a B-spline";
    return std::nullopt;
  }
  return splineCurveText(t, spline);
}

}  // namespace

namespace {

// The face's surface with its placement, told apart by the type of the
// kernel's own geometry: an adaptor would build the same in more steps and
// copies for every face. A trimmed surface stands for its basis surface.
std::optional<SurfaceRecord> surfaceOf(RecordTable& table, const TopoDS_Face& face,
                                       std::string& error) {
  TopLoc_Location location;
  const Geom_Surface* s = basisSurface(face, location);
  const gp_Trsf& placement = location.Transformation();
  const Handle(Standard_Type) type = s ? s->DynamicType() : Handle(Standard_Type)();
  if (type == STANDARD_TYPE(Geom_Plane))
    return plane(table, static_cast<const Geom_Plane*>(s)->Pln().Transformed(placement));
  if (type == STANDARD_TYPE(Geom_CylindricalSurface))
    return cylinder(
        table, static_cast<const Geom_CylindricalSurface*>(s)->Cylinder().Transformed(placement));
  if (type == STANDARD_TYPE(Geom_ConicalSurface))
    return cone(table, static_cast<const Geom_ConicalSurface*>(s)->Cone().Transformed(placement),
                face, error);
  if (type == STANDARD_TYPE(Geom_SphericalSurface))
    return sphere(table,
                  static_cast<const Geom_SphericalSurface*>(s)->Sphere().Transformed(placement));
  if (type == STANDARD_TYPE(Geom_ToroidalSurface))
    return torus(table,
                 static_cast<const Geom_ToroidalSurface*>(s)->Torus().Transformed(placement));
  if (type == STANDARD_TYPE(Geom_BSplineSurface)) {
    Handle(Geom_BSplineSurface)
        spline(static_cast<Geom_BSplineSurface*>(const_cast<Geom_Surface*>(s)));
    if (placement.Form() != gp_Identity)
      spline = Handle(Geom_BSplineSurface)::DownCast(spline->Transformed(placement));
    return splineSurface(table, spline);
  }
  Handle(Geom_BSplineSurface) spline = asBSpline(face);
  if (spline.IsNull()) {
    error = "a surface the kernel cannot convert to a B-spline";
    return std::nullopt;
  }
  return splineSurface(table, spline);
}

// The curve as an adaptor gives it: also an edge with no curve of its own
// in space, only one on its face.
std::optional<RecordText> adaptedCurveRecord(RecordTable& table, const TopoDS_Edge& edge,
                                             std::string& error) {
  BRepAdaptor_Curve curve(edge);
  switch (curve.GetType()) {
    case GeomAbs_Line:
      return straight(table, curve.Line());
    case GeomAbs_Circle:
      return ellipse(table, curve.Circle().Position(), curve.Circle().Radius(), 1.0);
    case GeomAbs_Ellipse: {
      const gp_Elips e = curve.Ellipse();
      return ellipse(table, e.Position(), e.MajorRadius(), e.MinorRadius() / e.MajorRadius());
    }
    case GeomAbs_BSplineCurve:
      return splineCurveText(table, curve.BSpline());
    default:
      return convertedCurve(table, edge, error);
  }
}

// The edge's curve in space with its placement, by the type of the
// kernel's geometry (a trimmed curve stands for its basis curve).
std::optional<RecordText> curveOf(RecordTable& table, const TopoDS_Edge& edge, std::string& error) {
  TopLoc_Location location;
  double first, last;
  const Geom_Curve* c = basisCurve(edge, location, first, last);
  if (!c) return adaptedCurveRecord(table, edge, error);
  const gp_Trsf& placement = location.Transformation();
  const Handle(Standard_Type)& type = c->DynamicType();
  if (type == STANDARD_TYPE(Geom_Line))
    return straight(table, static_cast<const Geom_Line*>(c)->Lin().Transformed(placement));
  if (type == STANDARD_TYPE(Geom_Circle)) {
    const gp_Circ circle = static_cast<const Geom_Circle*>(c)->Circ().Transformed(placement);
    return ellipse(table, circle.Position(), circle.Radius(), 1.0);
  }
  if (type == STANDARD_TYPE(Geom_Ellipse)) {
    const gp_Elips e = static_cast<const Geom_Ellipse*>(c)->Elips().Transformed(placement);
    return ellipse(table, e.Position(), e.MajorRadius(), e.MinorRadius() / e.MajorRadius());
  }
  if (type == STANDARD_TYPE(Geom_BSplineCurve)) {
    Handle(Geom_BSplineCurve) spline(static_cast<Geom_BSplineCurve*>(const_cast<Geom_Curve*>(c)));
    if (placement.Form() != gp_Identity)
      spline = Handle(Geom_BSplineCurve)::DownCast(spline->Transformed(placement));
    return splineCurveText(table, spline);
  }
  return convertedCurve(table, edge, error);
}

}  // namespace

std::optional<SurfaceRecord> surfaceRecord(RecordTable& table, const TopoDS_Face& face,
                                           std::string& error) {
  try {
    std::optional<SurfaceRecord> record = surfaceOf(table, face, error);
    if (record && face.Orientation() == TopAbs_REVERSED)
      record->faceReversed = !record->faceReversed;
    return record;
  } catch (const Standard_Failure& failure) {
    error = std::string("a face the kernel cannot describe: ") + failure.GetMessageString();
    return std::nullopt;
  }
}

std::optional<RecordText> curveRecord(RecordTable& table, const TopoDS_Edge& given,
                                      std::string& error) {
  const TopoDS_Edge edge = TopoDS::Edge(given.Oriented(TopAbs_FORWARD));
  try {
    return curveOf(table, edge, error);
  } catch (const Standard_Failure& failure) {
    error = std::string("an edge the kernel cannot describe: ") + failure.GetMessageString();
    return std::nullopt;
  }
}

}  // namespace nbemu::sat
