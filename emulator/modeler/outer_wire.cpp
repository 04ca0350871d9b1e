#include "emulator/modeler/outer_wire.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>
#include "emulator/modeler/basis_geometry.h"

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

// An edge's line or circle with its range and where it is placed; null
// curve when the edge has another kind or its curves may not agree.
struct EdgeCurve {
  const Geom_Curve* curve = nullptr;
  bool circle = false;
  bool moved = false;
  gp_Trsf toWorld;
  double first = 0, last = 0, tolerance = 0;
  gp_XYZ at(double t) const {
    gp_Pnt p = curve->Value(t);
    if (moved) p.Transform(toWorld);
    return p.XYZ();
  }
};

EdgeCurve edgeCurve(const TopoDS_Shape& shape) {
  EdgeCurve c;
  if (shape.ShapeType() != TopAbs_EDGE) return c;
  const TopoDS_Edge& edge = TopoDS::Edge(shape);
  if (!BRep_Tool::SameParameter(edge) || !BRep_Tool::SameRange(edge)) return c;
  TopLoc_Location location;
  const Geom_Curve* curve = basisCurve(edge, location, c.first, c.last);
  if (!curve) return c;
  const Handle(Standard_Type)& type = curve->DynamicType();
  c.circle = type == STANDARD_TYPE(Geom_Circle);
  if (!c.circle && type != STANDARD_TYPE(Geom_Line)) return c;
  c.moved = !location.IsIdentity();
  if (c.moved) {
    c.toWorld = location.Transformation();
    if (std::abs(std::abs(c.toWorld.ScaleFactor()) - 1) > 1e-12) return c;
  }
  c.tolerance = BRep_Tool::Tolerance(edge);
  c.curve = curve;
  return c;
}

// A box sure to hold the bounds the kernel gives the loop: each pcurve lies
// within its edge's tolerance of the edge's line or circle. False when an
// edge is of another kind.
bool looseBox(const TopoDS_Wire& wire, const PlaneFrame& plane, UvBox& box, double& tolerance) {
  tolerance = 0;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
    const EdgeCurve c = edgeCurve(it.Value());
    if (!c.curve) return false;
    tolerance = std::max(tolerance, c.tolerance);
    if (!c.circle) {
      plane.add(box, c.at(c.first), 0, 0);
      plane.add(box, c.at(c.last), 0, 0);
      continue;
    }
    gp_Ax2 position = static_cast<const Geom_Circle*>(c.curve)->Position();
    if (c.moved) position.Transform(c.toWorld);
    const gp_XYZ& a = position.XDirection().XYZ();
    const gp_XYZ& b = position.YDirection().XYZ();
    const double r = static_cast<const Geom_Circle*>(c.curve)->Radius();
    const double ax = a.Dot(plane.x), bx = b.Dot(plane.x), ay = a.Dot(plane.y), by = b.Dot(plane.y);
    plane.add(box, position.Location().XYZ(), r * std::sqrt(ax * ax + bx * bx),
              r * std::sqrt(ay * ay + by * by));
  }
  return box.u0 <= box.u1;
}

// A box the kernel's bounds of the loop surely hold: points on its curves,
// each within its edge's tolerance of the pcurve's point at the same
// parameter, drawn in by that tolerance. False when an edge is of another
// kind.
bool innerBox(const TopoDS_Wire& wire, const PlaneFrame& plane, double epsilon, UvBox& box) {
  double tolerance = 0;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
    const EdgeCurve c = edgeCurve(it.Value());
    if (!c.curve) return false;
    tolerance = std::max(tolerance, c.tolerance);
    const int steps = c.circle ? 4 : 1;  // a whole circle's four quarters
    for (int k = 0; k <= steps; ++k)
      plane.add(box, c.at(c.first + (c.last - c.first) * k / steps), 0, 0);
  }
  if (!(box.u0 <= box.u1)) return false;
  const double in = tolerance + epsilon;
  box = {box.u0 + in, box.u1 - in, box.v0 + in, box.v1 - in};
  return true;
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
// boxes cannot tell it. The kernel's bounds are only taken of the outer
// loop and the loops that come near it.
TopoDS_Wire outerOfLoops(const TopoDS_Face& face, const PlaneFrame& plane,
                         std::vector<Loop>& loops) {
  std::size_t outer = 0;
  for (std::size_t k = 1; k < loops.size(); ++k)
    if (loops[k].box.size() > loops[outer].box.size()) outer = k;
  Loop& o = loops[outer];
  const double epsilon =
      1e-7 * (1 + std::max({std::abs(o.box.u0), std::abs(o.box.u1), std::abs(o.box.v0),
                            std::abs(o.box.v1), o.box.size()}));
  UvBox inner;
  if (!o.exact && !innerBox(o.wire, plane, epsilon, inner)) {
    o.box = kernelBox(face, o.wire);
    o.exact = true;
  }
  if (o.exact) inner = o.box;
  std::optional<UvBox> held;  // the kernel's bounds of the outer loop
  if (o.exact) held = o.box;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    if (k == outer) continue;
    Loop& loop = loops[k];
    const double margin = 2 * loop.tolerance + epsilon;
    if (inner.holdsWithin(loop.box, margin)) continue;
    if (!held) held = kernelBox(face, o.wire);
    if (held->holdsWithin(loop.box, margin)) continue;
    if (!loop.exact) {
      loop.box = kernelBox(face, loop.wire);
      loop.exact = true;
    }
    // A loop before the outer one must lie within it, so that the outer one
    // replaces whichever was taken; one after it must not hold it.
    if (k < outer ? !held->holds(loop.box) : loop.box.holds(*held)) return TopoDS_Wire();
  }
  return o.wire;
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
      TopoDS_Wire outer = outerOfLoops(face, plane, loops);
      if (!outer.IsNull()) return outer;
    }
  } catch (const Standard_Failure&) {
    // the kernel's own way below says what fails
  }
  return BRepTools::OuterWire(face);
}

}  // namespace nbemu
