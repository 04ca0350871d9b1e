// The kernel's check of a planar face with many holes, in work that grows
// with the number of holes, not with its square.
//
// The kernel checks a face's wires, edges and vertices each in the face,
// finding each one by a search through the whole face; it tries each pair of
// wires for a crossing, and classifies a point of each wire against each
// other wire. On a plate with a thousand holes that is a million
// classifications per face. Here:
// - each wire is checked with its edges and vertices in a face of its own on
//   the same surface: what the kernel works out there depends on the surface,
//   its place and tolerance, never on the face's other wires (a seam edge
//   would, so a face with one is left to the kernel);
// - only wires whose boxes meet (the kernel's own test) are tried for a
//   crossing, each pair by the kernel on a face of the two;
// - a wire's point is classified only against wires whose box, widened by
//   its own size, holds it: outside that a point lies outside the wire, which
//   is what the kernel's classifier answers there.
// The rules the kernel then applies (one wire holds every other, and is an
// outer boundary; the others are holes) are applied as the kernel applies
// them. The one rule with a further test of its own (an outer wire turned as
// a hole, which the kernel lets pass when it is thin) goes to the kernel.
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "emulator/db/entities/solid_shape.h"

namespace nbemu {

namespace {

// Below it a wire is too small to tell from a point: the kernel's classifier
// falls back on other means for such a wire, so its face is left to it.
constexpr double kLeastWireSize = 1e-4;  // a thousand times the kernel's least length

bool isOriented(const TopoDS_Shape& shape) {
  return shape.Orientation() == TopAbs_FORWARD || shape.Orientation() == TopAbs_REVERSED;
}

bool allClear(const BRepCheck_ListOfStatus& statuses) {
  for (const BRepCheck_Status status : statuses)
    if (status != BRepCheck_NoError) return false;
  return true;
}

// The box of the wire's curves on the face, made as the kernel makes it to
// tell which wires may cross.
Bnd_Box2d wireBox(const TopoDS_Shape& wire, const TopoDS_Face& face) {
  Bnd_Box2d box;
  Geom2dAdaptor_Curve curve;
  for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
    double first = 0, last = 0;
    curve.Load(BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last));
    first = std::max(first, curve.FirstParameter());
    last = std::min(last, curve.LastParameter());
    Bnd_Box2d edgeBox;
    BndLib_Add2dCurve::Add(curve, first, last, 0., edgeBox);
    box.Add(edgeBox);
  }
  return box;
}

struct Bounds {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

Bounds boundsOf(const Bnd_Box2d& box) {
  Bounds b;
  box.Get(b.xmin, b.ymin, b.xmax, b.ymax);
  return b;
}

// The point of the wire the kernel classifies against other wires: on the
// first edge long enough to tell, halfway along its curve on the face. No
// point when no edge is (the kernel then takes the wire as held by none);
// false when an edge has no curve on the face.
bool samplePoint(const TopoDS_Shape& wire, const TopoDS_Face& face,
                 std::optional<gp_Pnt2d>& point) {
  point.reset();
  for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
    double first = 0, last = 0;
    const Handle(Geom2d_Curve) onFace = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (onFace.IsNull()) return false;
    const bool openBelow = Precision::IsNegativeInfinite(first);
    const bool openAbove = Precision::IsPositiveInfinite(last);
    double at = 0;
    if (!openBelow && !openAbove) {
      at = (first + last) * 0.5;
      if (std::abs(at - first) < Precision::PConfusion()) continue;
      double first3d = 0, last3d = 0;
      const Handle(Geom_Curve) inSpace = BRep_Tool::Curve(edge, first3d, last3d);
      if (inSpace.IsNull()) continue;
      // The curve in space read at the curve on the face's start, as the
      // kernel reads it.
      if (inSpace->Value(first).Distance(inSpace->Value((first3d + last3d) * 0.5)) <
          Precision::Confusion())
        continue;
    } else if (openBelow && openAbove) {
      at = 0;
    } else {
      at = openBelow ? last - 1 : first + 1;
    }
    point = onFace->Value(at);
    return true;
  }
  return true;
}

// Visits the wires whose points lie in bounds, among points sorted by x.
template <typename Visit>
void pointsWithin(const std::vector<std::pair<gp_Pnt2d, int>>& sorted, const Bounds& b,
                  Visit visit) {
  auto it =
      std::lower_bound(sorted.begin(), sorted.end(), b.xmin,
                       [](const std::pair<gp_Pnt2d, int>& p, double x) { return p.first.X() < x; });
  for (; it != sorted.end() && it->first.X() <= b.xmax; ++it)
    if (it->first.Y() >= b.ymin && it->first.Y() <= b.ymax) visit(it->second, it->first);
}

// Each wire, its edges and vertices alone, and then in the face as the
// kernel reads them: every wire and edge; the vertices in the face's order up
// to the first with no status in the face. (The kernel keeps a status for a
// vertex as the face first uses it; a vertex the face uses the other way
// round too has none for that use, and there the kernel stops.)
bool partsPass(const std::vector<TopoDS_Face>& wireFaces, const BRepCheck_Analyzer& analyzer) {
  for (const TopoDS_Face& alone : wireFaces)
    if (!analyzer.IsValid(TopoDS_Iterator(alone).Value())) return false;
  for (const TopAbs_ShapeEnum kind : {TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX}) {
    for (const TopoDS_Face& alone : wireFaces) {
      bool more = true;
      for (TopExp_Explorer e(alone, kind); more && e.More(); e.Next()) {
        const Handle(BRepCheck_Result)& result = analyzer.Result(e.Current());
        if (!result->IsStatusOnShape(alone)) {
          // Wires and edges are all read: the face's own check needs them
          // clear.
          more = kind != TopAbs_VERTEX;
          continue;
        }
        if (!allClear(result->StatusOnShape(alone))) return false;
      }
      if (!more) break;
    }
  }
  return true;
}

// Whether two wires cross: tried by the kernel, on a face of the two, for
// each pair whose boxes meet.
bool anyCross(const TopoDS_Face& face, const std::vector<TopoDS_Shape>& wires,
              const std::vector<Bnd_Box2d>& boxes, const std::vector<Bounds>& bounds) {
  const int count = static_cast<int>(wires.size());
  std::vector<int> byLeft(count);
  for (int i = 0; i < count; ++i) byLeft[i] = i;
  std::sort(byLeft.begin(), byLeft.end(),
            [&](int a, int b) { return bounds[a].xmin < bounds[b].xmin; });
  BRep_Builder builder;
  for (int k = 0; k < count; ++k) {
    const int a = byLeft[k];
    for (int l = k + 1; l < count && bounds[byLeft[l]].xmin <= bounds[a].xmax; ++l) {
      const int b = byLeft[l];
      if (boxes[a].IsOut(boxes[b])) continue;
      TopoDS_Face pair = TopoDS::Face(face.EmptyCopied());
      builder.Add(pair, wires[std::min(a, b)]);
      builder.Add(pair, wires[std::max(a, b)]);
      Handle(BRepCheck_Face) crossing = new BRepCheck_Face(pair);
      if (crossing->IntersectWires() != BRepCheck_NoError) return true;
    }
  }
  return false;
}

// How the wires lie in one another, told as the kernel tells it.
enum class Nesting {
  kHolesInOneBoundary,
  kOther,
  kBoundaryTurned,  // the kernel has a further test for it
};

Nesting nestingOf(const std::vector<TopoDS_Face>& wireFaces, const std::vector<Bounds>& bounds) {
  const int count = static_cast<int>(wireFaces.size());
  std::vector<std::pair<gp_Pnt2d, int>> points;
  for (int i = 0; i < count; ++i) {
    const TopoDS_Face forward = TopoDS::Face(wireFaces[i].Oriented(TopAbs_FORWARD));
    std::optional<gp_Pnt2d> point;
    if (!samplePoint(TopoDS_Iterator(forward).Value(), forward, point)) return Nesting::kOther;
    if (point) points.emplace_back(*point, i);
  }
  std::sort(points.begin(), points.end(),
            [](const auto& a, const auto& b) { return a.first.X() < b.first.X(); });
  // One wire must hold every other, and only it may hold any.
  int outer = -1;
  std::vector<bool> hole(count);
  for (int i = 0; i < count; ++i) {
    const TopoDS_Face forward = TopoDS::Face(wireFaces[i].Oriented(TopAbs_FORWARD));
    const BRepTopAdaptor_FClass2d classifier(forward, Precision::PConfusion());
    // A wire whose face holds the far plane bounds a hole.
    hole[i] = classifier.PerformInfinitePoint() != TopAbs_OUT;
    const Bounds& b = bounds[i];
    const double margin = std::max(b.xmax - b.xmin, b.ymax - b.ymin) + Precision::Confusion();
    int held = 0;
    pointsWithin(points, {b.xmin - margin, b.ymin - margin, b.xmax + margin, b.ymax + margin},
                 [&](int j, const gp_Pnt2d& point) {
                   if (j == i) return;
                   // Inside the wire: in its face, or for a hole out of it.
                   const TopAbs_State state =
                       classifier.Perform(point, /*RecadreOnPeriodic=*/false);
                   if (state == (hole[i] ? TopAbs_OUT : TopAbs_IN)) ++held;
                 });
    if (held == 0) continue;
    if (outer >= 0 || held != count - 1) return Nesting::kOther;
    outer = i;
  }
  if (outer < 0) return Nesting::kOther;
  if (hole[outer]) return Nesting::kBoundaryTurned;
  for (int i = 0; i < count; ++i)
    if (i != outer && !hole[i]) return Nesting::kOther;
  return Nesting::kHolesInOneBoundary;
}

}  // namespace

bool HoledFaceCheck::appliesTo(const TopoDS_Face& face) {
  if (face.Infinite() || !isOriented(face)) return false;
  TopLoc_Location place;
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, place);
  if (surface.IsNull() || GeomAdaptor_Surface(surface).GetType() != GeomAbs_Plane) return false;
  int wires = 0;
  for (TopoDS_Iterator it(face); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_WIRE || !isOriented(it.Value())) return false;
    ++wires;
  }
  if (wires < kHoledFaceWires) return false;
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
    if (BRep_Tool::IsClosed(TopoDS::Edge(e.Current()), face)) return false;
  return true;
}

HoledFaceCheck::HoledFaceCheck(const TopoDS_Face& face) : face_(face) {
  // Each wire as the face places it: the builder stores it relative to the
  // copy, which has the face's place and orientation.
  BRep_Builder builder;
  for (TopoDS_Iterator it(face); it.More(); it.Next()) {
    wires_.push_back(it.Value());
    TopoDS_Face alone = TopoDS::Face(face.EmptyCopied());
    builder.Add(alone, it.Value());
    wireFaces_.push_back(alone);
  }
}

bool HoledFaceCheck::passes(const BRepCheck_Analyzer& analyzer) const {
  if (!partsPass(wireFaces_, analyzer)) return false;
  TopTools_MapOfShape distinct;
  for (const TopoDS_Shape& wire : wires_)
    if (!distinct.Add(wire)) return false;
  std::vector<Bnd_Box2d> boxes;
  std::vector<Bounds> bounds;
  for (const TopoDS_Face& alone : wireFaces_) {
    boxes.push_back(wireBox(TopoDS_Iterator(alone).Value(), alone));
    if (boxes.back().IsVoid()) return BRepCheck_Analyzer(face_).IsValid();
    bounds.push_back(boundsOf(boxes.back()));
    const Bounds& b = bounds.back();
    if (std::max(b.xmax - b.xmin, b.ymax - b.ymin) < kLeastWireSize)
      return BRepCheck_Analyzer(face_).IsValid();
  }
  if (anyCross(face_, wires_, boxes, bounds)) return false;
  switch (nestingOf(wireFaces_, bounds)) {
    case Nesting::kHolesInOneBoundary:
      return true;
    case Nesting::kOther:
      return false;
    case Nesting::kBoundaryTurned:
      break;
  }
  return BRepCheck_Analyzer(face_).IsValid();
}

}  // namespace nbemu
