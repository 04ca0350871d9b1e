#include "emulator/sat/sat_geometry.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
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

}  // namespace

namespace {

std::optional<SurfaceRecord> surfaceOf(RecordTable& table, const TopoDS_Face& face,
                                       std::string& error) {
  BRepAdaptor_Surface surface(face, false);
  switch (surface.GetType()) {
    case GeomAbs_Plane:
      return plane(table, surface.Plane());
    case GeomAbs_Cylinder:
      return cylinder(table, surface.Cylinder());
    case GeomAbs_Cone:
      return cone(table, surface.Cone(), face, error);
    case GeomAbs_Sphere:
      return sphere(table, surface.Sphere());
    case GeomAbs_Torus:
      return torus(table, surface.Torus());
    case GeomAbs_BSplineSurface:
      return splineSurface(table, surface.BSpline());
    default: {
      Handle(Geom_BSplineSurface) spline = asBSpline(face);
      if (spline.IsNull()) {
        error = "a surface the kernel cannot convert to a B-spline";
        return std::nullopt;
      }
      return splineSurface(table, spline);
    }
  }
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
    BRepAdaptor_Curve curve(edge);
    switch (curve.GetType()) {
      case GeomAbs_Line: {
        const gp_Lin line = curve.Line();
        RecordText r(table, "straight-curve");
        point(r, line.Location().XYZ());
        point(r, line.Direction().XYZ());
        r.word("I I");
        return r;
      }
      case GeomAbs_Circle:
      case GeomAbs_Ellipse: {
        const bool circle = curve.GetType() == GeomAbs_Circle;
        const gp_Ax2 frame = circle ? curve.Circle().Position() : curve.Ellipse().Position();
        const double major = circle ? curve.Circle().Radius() : curve.Ellipse().MajorRadius();
        const double ratio = circle ? 1.0 : curve.Ellipse().MinorRadius() / major;
        RecordText r(table, "ellipse-curve");
        point(r, frame.Location().XYZ());
        point(r, frame.Direction().XYZ());
        point(r, frame.XDirection().XYZ() * major);
        r.real(ratio).word("I I");
        return r;
      }
      case GeomAbs_BSplineCurve:
        return splineCurveText(table, curve.BSpline());
      default: {
        Handle(Geom_BSplineCurve) spline = asBSpline(edge);
        if (spline.IsNull()) {
          error = "a curve the kernel cannot convert to a B-spline";
          return std::nullopt;
        }
        return splineCurveText(table, spline);
      }
    }
  } catch (const Standard_Failure& failure) {
    error = std::string("an edge the kernel cannot describe: ") + failure.GetMessageString();
    return std::nullopt;
  }
}

}  // namespace nbemu::sat
