#include "emulator/modeler/outer_wire.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace nbemu {

namespace {

struct UvBox {
  double u0 = std::numeric_limits<double>::infinity();
  double u1 = -std::numeric_limits<double>::infinity();
  double v0 = std::numeric_limits<double>::infinity();
  double v1 = -std::numeric_limits<double>::infinity();
  void add(double u, double v, double du, double dv) {
    u0 = std::min(u0, u - du);
    u1 = std::max(u1, u + du);
    v0 = std::min(v0, v - dv);
    v1 = std::max(v1, v + dv);
  }
  double size() const { return (u1 - u0) + (v1 - v0); }
  bool holds(const UvBox& b) const { return u0 <= b.u0 && u1 >= b.u1 && v0 <= b.v0 && v1 >= b.v1; }
  bool holdsWithin(const UvBox& b, double margin) const {
    return u0 + margin < b.u0 && u1 - margin > b.u1 && v0 + margin < b.v0 && v1 - margin > b.v1;
  }
};

// The plane's parameters of a point: the plane is O + uX + vY.
struct PlaneFrame {
  gp_XYZ origin, x, y;
  void add(UvBox& box, const gp_XYZ& p, double du, double dv) const {
    const gp_XYZ d = p - origin;
    box.add(d.Dot(x), d.Dot(y), du, dv);
  }
};

// A box sure to hold the bounds the kernel gives the loop: each pcurve lies
// within its edge's tolerance of the edge's line or circle. False when an
// edge is of another kind or its curves may not agree.
bool looseBox(const TopoDS_Wire& wire, const PlaneFrame& plane, UvBox& box, double& tolerance) {
  tolerance = 0;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_EDGE) return false;
    const TopoDS_Edge& edge = TopoDS::Edge(it.Value());
    if (!BRep_Tool::SameParameter(edge) || !BRep_Tool::SameRange(edge)) return false;
    TopLoc_Location location;
    double first = 0, last = 0;
    const Geom_Curve* curve = BRep_Tool::Curve(edge, location, first, last).get();
    if (!curve) return false;
    // Types compared, not cast: a cast across the kernel's libraries
    // compares type names.
    if (curve->DynamicType() == STANDARD_TYPE(Geom_TrimmedCurve))
      curve = static_cast<const Geom_TrimmedCurve*>(curve)->BasisCurve().get();
    const Handle(Standard_Type)& type = curve->DynamicType();
    const bool moved = !location.IsIdentity();
    const gp_Trsf toWorld = moved ? location.Transformation() : gp_Trsf();
    if (moved && std::abs(std::abs(toWorld.ScaleFactor()) - 1) > 1e-12) return false;
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(edge));
    if (type == STANDARD_TYPE(Geom_Line)) {
      const auto* line = static_cast<const Geom_Line*>(curve);
      for (double t : {first, last}) {
        gp_Pnt p = line->Value(t);
        if (moved) p.Transform(toWorld);
        plane.add(box, p.XYZ(), 0, 0);
      }
    } else if (type == STANDARD_TYPE(Geom_Circle)) {
      const auto* circle = static_cast<const Geom_Circle*>(curve);
      gp_Ax2 position = circle->Position();
      if (moved) position.Transform(toWorld);
      const gp_XYZ& a = position.XDirection().XYZ();
      const gp_XYZ& b = position.YDirection().XYZ();
      const double r = circle->Radius();
      const double ax = a.Dot(plane.x), bx = b.Dot(plane.x), ay = a.Dot(plane.y),
                   by = b.Dot(plane.y);
      plane.add(box, position.Location().XYZ(), r * std::sqrt(ax * ax + bx * bx),
                r * std::sqrt(ay * ay + by * by));
    } else {
      return false;
    }
  }
  return box.u0 <= box.u1;
}

UvBox kernelBox(const TopoDS_Face& face, const TopoDS_Wire& wire) {
  UvBox box;
  BRepTools::UVBounds(face, wire, box.u0, box.u1, box.v0, box.v1);
  return box;
}

struct Loop {
  TopoDS_Wire wire;
  UvBox box;
  bool exact = false;  // the kernel's bounds; else a loose box
  double tolerance = 0;
};

// False when the face is no plane the loops can be boxed on.
bool planeOf(const TopoDS_Face& face, PlaneFrame& plane) {
  TopLoc_Location location;
  Handle(Geom_Plane) surface = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, location));
  if (surface.IsNull()) return false;
  const gp_Trsf& toWorld = location.Transformation();
  if (std::abs(std::abs(toWorld.ScaleFactor()) - 1) > 1e-12) return false;
  const gp_Ax3 frame = surface->Position().Transformed(toWorld);
  plane = {frame.Location().XYZ(), frame.XDirection().XYZ(), frame.YDirection().XYZ()};
  return true;
}

// The loop the kernel ends on, told from the loops' boxes; null when the
// boxes cannot tell it.
TopoDS_Wire outerOfLoops(const TopoDS_Face& face, std::vector<Loop>& loops) {
  std::size_t outer = 0;
  for (std::size_t k = 1; k < loops.size(); ++k)
    if (loops[k].box.size() > loops[outer].box.size()) outer = k;
  if (!loops[outer].exact) loops[outer].box = kernelBox(face, loops[outer].wire);
  const UvBox& held = loops[outer].box;
  const double scale = std::max(
      {std::abs(held.u0), std::abs(held.u1), std::abs(held.v0), std::abs(held.v1), held.size()});
  for (std::size_t k = 0; k < loops.size(); ++k) {
    if (k == outer) continue;
    Loop& loop = loops[k];
    if (!loop.exact) {
      const double margin = 2 * loop.tolerance + 1e-7 * (1 + scale);
      if (held.holdsWithin(loop.box, margin)) continue;
      loop.box = kernelBox(face, loop.wire);
    }
    // A loop before the outer one must lie within it, so that the outer one
    // replaces whichever was taken; one after it must not hold it.
    if (k < outer ? !held.holds(loop.box) : loop.box.holds(held)) return TopoDS_Wire();
  }
  return loops[outer].wire;
}

}  // namespace

TopoDS_Wire outerWireOf(const TopoDS_Face& face) {
  PlaneFrame plane;
  std::vector<Loop> loops;
  try {
    if (planeOf(face, plane)) {
      for (TopoDS_Iterator it(face); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_WIRE) {
          loops.clear();
          break;
        }
        Loop loop;
        loop.wire = TopoDS::Wire(it.Value());
        if (!looseBox(loop.wire, plane, loop.box, loop.tolerance)) {
          loop.box = kernelBox(face, loop.wire);
          loop.exact = true;
        }
        loops.push_back(loop);
      }
    }
    if (loops.size() >= 2) {
      TopoDS_Wire outer = outerOfLoops(face, loops);
      if (!outer.IsNull()) return outer;
    }
  } catch (const Standard_Failure&) {
    // the kernel's own way below says what fails
  }
  return BRepTools::OuterWire(face);
}

}  // namespace nbemu
