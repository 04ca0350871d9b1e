/*
 * Works out insert face and placement answers from the solid's geometry alone, as the yardstick
 * for the host's calls. A ShapeIndex is built first and numbers the faces and edges from 1; a
 * picked point becomes an edge number through it, and the edge leads to its faces, their outward
 * planes and the frame. The two site functions choose where to pick and run the same routes on
 * their candidates, so a site found on a model is known to have an answer at its middle. Answers
 * are filled in step by step and mean something only when the function returns true.
 */
#include "bench/calls/frames_kernel.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nbbench {

namespace {

// Reach of a pick, in model units. It both widens the edge boxes and limits the distance in
// edgeAt; boxes widened by less would drop edges still within reach.
constexpr double kPickDistance = 0.1;
constexpr double kTol = 1e-9;
constexpr double kAngle = 1e-9;
// Edges count as parallel for the opposite edge within this angle.
constexpr double kParallelAngle = 0.005;

// The face's plane and its normal pointing out of the solid; false for a
// face that is not planar.
bool outwardPlane(const TopoDS_Face& face, gp_Pln& plane, gp_Dir& normal) {
  TopLoc_Location location;
  // The surface comes back without the face's location, so the plane has to be moved by it below.
  // Any surface not stored as a plain plane makes the cast null.
  Handle(Geom_Plane) surface = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, location));
  if (surface.IsNull()) return false;
  plane = surface->Pln().Transformed(location.Transformation());
  normal = plane.Axis().Direction();
  // A reversed face has its material on the other side of the surface. Only normal is turned; the
  // axis of plane keeps its own direction, so the two can be opposite.
  if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
  return true;
}

// The end points of a straight edge; false for any other curve.
bool segmentOf(const TopoDS_Edge& edge, gp_Pnt& start, gp_Pnt& end) {
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  // An edge may have no curve in space, such as the degenerate one at a cone's tip.
  if (curve.IsNull()) return false;
  if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve)) curve = trimmed->BasisCurve();
  if (Handle(Geom_Line)::DownCast(curve).IsNull()) return false;
  TopoDS_Vertex v1, v2;
  // With true the ends follow the edge's orientation, so a reversed edge starts where its line
  // ends.
  TopExp::Vertices(edge, v1, v2, true);
  if (v1.IsNull() || v2.IsNull()) return false;
  start = BRep_Tool::Pnt(v1);
  end = BRep_Tool::Pnt(v2);
  return true;
}

double area(const TopoDS_Shape& face) {
  GProp_GProps props;
  // For surface properties the mass is the area.
  BRepGProp::SurfaceProperties(face, props);
  return props.Mass();
}

// Planes facing opposite ways count as the same too, since IsParallel accepts both directions.
bool samePlane(const gp_Pln& a, const gp_Pln& b) {
  return a.Axis().Direction().IsParallel(b.Axis().Direction(), kAngle) &&
         a.Distance(b.Location()) < kTol;
}

// Foot of point on segment start-end, not beyond its ends.
gp_Pnt footOnSegment(const gp_Pnt& start, const gp_Pnt& end, const gp_Pnt& point) {
  const gp_Vec along(start, end);
  const double length2 = along.SquareMagnitude();
  if (length2 == 0) return start;
  // For the segment (0,0,0) to (10,0,0) and the point (13,4,0) this is 130 / 100 = 1.3, held to 1,
  // so the foot is the end point. A segment without length has returned already, which avoids
  // dividing by zero.
  const double t = std::clamp(gp_Vec(start, point).Dot(along) / length2, 0.0, 1.0);
  return start.Translated(t * along);
}

// A planar face with its plane moved into the solid's space and its normal pointing out of the
// material.
struct PlanarFace {
  TopoDS_Face face;
  gp_Pln plane;
  gp_Dir normal;
};

// The planar faces at edge, in face order.
std::vector<PlanarFace> planarFacesAt(const ShapeIndex& index, const TopoDS_Edge& edge) {
  // Sorting by face number makes the result independent of the order in the ancestor list;
  // kernelInsertFace takes the first face as the insert face. The edge must come from the indexed
  // shape, or FindFromKey throws.
  std::vector<int> order;
  for (const TopoDS_Shape& f : index.facesOfEdge.FindFromKey(edge))
    order.push_back(index.faces.FindIndex(f));
  std::sort(order.begin(), order.end());
  std::vector<PlanarFace> planar;
  for (int i : order) {
    PlanarFace p{TopoDS::Face(index.faces(i)), {}, {}};
    if (outwardPlane(p.face, p.plane, p.normal)) planar.push_back(p);
  }
  return planar;
}

// The edge the insert face shares with a face facing away from other's
// normal and lying behind it, nearest the picked edge.
bool sharedEdge(const ShapeIndex& index, const PlanarFace& insert, const PlanarFace& other,
                InsertFaceAnswer& answer) {
  double best = 0;
  bool found = false;
  for (TopExp_Explorer x(insert.face, TopAbs_EDGE); x.More(); x.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
    gp_Pnt c1, c2;
    if (!segmentOf(edge, c1, c2)) continue;
    for (const TopoDS_Shape& f : index.facesOfEdge.FindFromKey(edge)) {
      // IsSame ignores orientation, so the insert face is recognised however it is stored.
      if (f.IsSame(insert.face)) continue;
      gp_Pln plane;
      gp_Dir normal;
      if (!outwardPlane(TopoDS::Face(f), plane, normal)) continue;
      if (!normal.IsOpposite(other.normal, kAngle)) continue;
      // The planes are parallel here, so one point of each is enough. With other facing up at z =
      // 2, a face looking down at z = 0 gives -2 and stays, while one at z = 5 gives 3 and is
      // skipped.
      if (gp_Vec(other.plane.Location(), plane.Location()).Dot(other.normal) > kTol) continue;
      // Each end of the picked edge adds its distance to the nearer end of this one. A picked edge
      // from (0,0,0) to (10,0,0) and a candidate 2 below it score 2 + 2 = 4.
      const double score = std::min(answer.ps.Distance(c1), answer.ps.Distance(c2)) +
                           std::min(answer.pe.Distance(c1), answer.pe.Distance(c2));
      if (!found || score < best) {
        best = score;
        answer.first = c1;
        answer.second = c2;
        answer.reference = c1.Distance(answer.ps) < c2.Distance(answer.ps) ? c1 : c2;
        found = true;
      }
    }
  }
  return found;
}

// The insert face's straight edge parallel to the picked one nearest ps.
bool parallelEdge(const PlanarFace& insert, InsertFaceAnswer& answer) {
  const gp_Vec picked(answer.pe, answer.ps);
  // IsParallel throws for a vector without length, so neither the picked edge nor a candidate may
  // have zero length.
  if (picked.Magnitude() == 0) return false;
  double best = 1e12;
  bool found = false;
  for (TopExp_Explorer x(insert.face, TopAbs_EDGE); x.More(); x.Next()) {
    gp_Pnt s, e;
    if (!segmentOf(TopoDS::Edge(x.Current()), s, e) || s.Distance(e) == 0) continue;
    if (!gp_Vec(e, s).IsParallel(picked, kParallelAngle)) continue;
    const gp_Pnt foot = footOnSegment(s, e, answer.ps);
    const double d = foot.Distance(answer.ps);
    // The lower limit drops the picked edge itself, whose foot is ps, and any other parallel edge
    // that touches ps.
    if (d > kTol && d < best) {
      best = d;
      answer.first = s;
      answer.second = e;
      answer.reference = foot;
      found = true;
    }
  }
  return found;
}

// Where two lines in one plane meet; false when they are parallel.
bool meet(const gp_Pnt& p, const gp_Vec& u, const gp_Pnt& q, const gp_Vec& w, gp_Pnt& at) {
  const gp_Vec across = u.Crossed(w);
  const double n2 = across.SquareMagnitude();
  if (n2 < kTol) return false;
  // t counts in lengths of u. For p (0,3,0), u (10,0,0), q (4,0,0) and w (0,5,0), across is
  // (0,0,50) and t is 1000 / 2500 = 0.4, which gives (4,3,0).
  const double t = gp_Vec(p, q).Crossed(w).Dot(across) / n2;
  at = p.Translated(t * u);
  return true;
}

// Zero stands for an edge that is not straight, and start and end are then not to be used.
double edgeLength(const ShapeIndex& index, int e, gp_Pnt& start, gp_Pnt& end) {
  return segmentOf(TopoDS::Edge(index.edges(e)), start, end) ? start.Distance(end) : 0.0;
}

// The middle tenth of a straight edge, to pick along.
EdgeSite middleOf(const gp_Pnt& start, const gp_Pnt& end) {
  // An edge from 0 to 100 gives the stretch from 45 to 55, well away from the corners, where
  // another edge could be as near.
  const gp_Vec along(start, end);
  return {start.Translated(0.45 * along), start.Translated(0.55 * along)};
}

}  // namespace

ShapeIndex::ShapeIndex(const TopoDS_Shape& solid) : shape(solid) {
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  // Unique ancestors list a face once even when an edge occurs in it twice, as a seam does.
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
  edgeBoxes.resize(static_cast<std::size_t>(edges.Extent()));
  for (int i = 1; i <= edges.Extent(); ++i) {
    // The maps count from 1 and the boxes from 0, hence i - 1. With false the box comes from the
    // geometry and not from a triangulation.
    BRepBndLib::Add(edges(i), edgeBoxes[i - 1], false);
    edgeBoxes[i - 1].Enlarge(kPickDistance);
  }
}

// Gives the number of the nearest edge within reach, or 0 for none. The box test spares most
// distant edges the costly distance calculation.
int ShapeIndex::edgeAt(const gp_Pnt& point) const {
  const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(point);
  int found = 0;
  double nearest = kPickDistance;
  for (int i = 1; i <= edges.Extent(); ++i) {
    if (edgeBoxes[i - 1].IsOut(point)) continue;
    BRepExtrema_DistShapeShape d(vertex, edges(i));
    // On equal distances the later edge wins, so a pick exactly on a corner gives the highest
    // numbered edge there.
    if (d.IsDone() && d.Value() <= nearest) {
      nearest = d.Value();
      found = i;
    }
  }
  return found;
}

gp_Pnt EdgeSite::at(double t) const {
  return start.Translated(t * gp_Vec(start, end));
}

bool kernelInsertFace(const ShapeIndex& index, const gp_Pnt& point, InsertFaceAnswer& answer) {
  const int e = index.edgeAt(point);
  if (!e) return false;
  const TopoDS_Edge& edge = TopoDS::Edge(index.edges(e));
  if (!segmentOf(edge, answer.ps, answer.pe)) return false;
  // From here on ps is the end nearer the pick, which the searches for the reference point rely
  // on; ps and pe therefore depend on the pick, not on the edge's direction.
  if (answer.pe.Distance(point) < answer.ps.Distance(point)) std::swap(answer.ps, answer.pe);
  const std::vector<PlanarFace> planar = planarFacesAt(index, edge);
  if (planar.empty()) return false;
  const PlanarFace& insert = planar.front();

  bool found = false;
  if (planar.size() >= 2) {
    const PlanarFace* other = nullptr;
    for (const PlanarFace& p : planar)
      if (!samePlane(p.plane, insert.plane)) other = &p;
    // Faces that all lie in one plane leave nothing to face away from, and the parallel edge is
    // not tried either. That fallback serves an edge with one planar face, or one where sharedEdge
    // finds nothing.
    if (!other) return false;
    found = sharedEdge(index, insert, *other, answer);
  }
  if (!found && !parallelEdge(insert, answer)) return false;

  // The region's frame: the first vertex of the outer wire put onto the
  // plane, the plane's first axis, and the second axis normal x first.
  const TopoDS_Wire outer = BRepTools::OuterWire(insert.face);
  TopExp_Explorer vertex(outer, TopAbs_VERTEX);
  if (!vertex.More()) return false;
  const gp_Pnt corner = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
  const gp_Vec n(insert.plane.Axis().Direction());
  // n may point into the solid, but it enters twice and its sign cancels out.
  answer.origin = corner.Translated(-n * gp_Vec(insert.plane.Location(), corner).Dot(n));
  answer.x = insert.plane.Position().XDirection();
  answer.normal = insert.normal;
  // With the outward normal, x cross y gives the normal again, on a reversed face as well: normal
  // (0,0,1) and x (1,0,0) make y (0,1,0).
  answer.y = insert.normal.Crossed(answer.x);
  return true;
}

bool kernelPlacement(const ShapeIndex& index, const gp_Pnt& p1, const gp_Pnt& p2,
                     const gp_Pnt& placementInUcs, PlacementAnswer& answer) {
  const int e1 = index.edgeAt(p1);
  const int e2 = index.edgeAt(p2);
  // Both picks must hit an edge. Picking one edge twice passes here but fails below, where third
  // becomes a1 and z has no length.
  if (!e1 || !e2) return false;
  const TopoDS_Edge& edge1 = TopoDS::Edge(index.edges(e1));
  const TopoDS_Edge& edge2 = TopoDS::Edge(index.edges(e2));
  gp_Pnt a0, a1, b0, b1;
  if (!segmentOf(edge1, a0, a1) || !segmentOf(edge2, b0, b1)) return false;

  // The face of both edges carries the frame.
  TopoDS_Face common;
  for (const TopoDS_Shape& f : index.facesOfEdge.FindFromKey(edge1))
    for (const TopoDS_Shape& g : index.facesOfEdge.FindFromKey(edge2))
      if (f.IsSame(g)) common = TopoDS::Face(f);
  gp_Pln reference;
  if (common.IsNull() || !outwardPlane(common, reference, answer.normal)) return false;

  // The UCS through the edges, and the placement point in the world.
  const gp_Pnt third = b0.Distance(a0) > kTol && b0.Distance(a1) > kTol ? b0 : b1;
  const gp_Vec u(a0, a1), w(b0, b1);
  const gp_Vec z = u.Crossed(gp_Vec(a0, third));
  if (u.Magnitude() < kTol || z.Magnitude() < kTol) return false;
  gp_Trsf toUcs;
  toUcs.SetTransformation(gp_Ax3(a0, gp_Dir(z), gp_Dir(u)));
  // toUcs turns world coordinates into UCS ones, so its inverse is needed. With a0 (0,0,2), u
  // along X and third at (0,50,2), the point (20,20,0) becomes (20,20,2).
  const gp_Pnt q = placementInUcs.Transformed(toUcs.Inverted());

  // Each edge line shifted through the placement point by its default
  // distance; the origin is where they meet.
  const gp_Lin line1(a0, gp_Dir(u)), line2(b0, gp_Dir(w));
  const gp_Pnt foot1 = ElCLib::Value(ElCLib::Parameter(line1, q), line1);
  const gp_Pnt foot2 = ElCLib::Value(ElCLib::Parameter(line2, q), line2);
  // Both shifted lines pass through q when it lies in the plane of the edges, and the origin is
  // then q itself. Edges that are parallel have no such point and end the call.
  if (!meet(a0.Translated(gp_Vec(foot1, q)), u, b0.Translated(gp_Vec(foot2, q)), w, answer.origin))
    return false;
  answer.x = gp_Dir(gp_Vec(a1, a0));
  // The order is the reverse of the one in kernelInsertFace, so x cross y points into the solid
  // here: x (-1,0,0) and normal (0,0,1) make y (0,1,0).
  answer.y = answer.x.Crossed(answer.normal);
  Bnd_Box box;
  BRepBndLib::AddOptimal(index.shape, box, false, false);
  answer.diagonal = box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());

  // The wall: the nearest opposite parallel face, of matching area if any.
  // Areas only of faces near enough to be the match.
  double referenceArea = -1;
  double nearestPositive = 1e308, nearestMatching = 1e308;
  answer.wallFace = -1;
  for (int i = 1; i <= index.faces.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(index.faces(i));
    if (face.IsSame(common)) continue;
    gp_Pln plane;
    gp_Dir normal;
    if (!outwardPlane(face, plane, normal) || !normal.IsOpposite(answer.normal, kAngle)) continue;
    const double distance = std::abs(gp_Vec(reference.Location(), plane.Location()).Dot(normal));
    // Kept whatever the area, as the fallback when no face matches; a distance of zero is left
    // out.
    if (distance > 0 && distance < nearestPositive) nearestPositive = distance;
    if (!(distance < nearestMatching)) continue;
    if (referenceArea < 0) referenceArea = area(common);
    // Matching means within a tenth: against 5000, an area of 4600 matches and one of 4400 does
    // not.
    if (std::abs(area(face) - referenceArea) < 0.1 * referenceArea) {
      nearestMatching = distance;
      answer.wallFace = i;
    }
  }
  answer.wall = answer.wallFace != -1 ? nearestMatching : nearestPositive;
  // A matching face in the same plane gives a distance of zero, and the diagonal of the whole
  // solid takes its place. wallFace still names that face.
  if (answer.wall == 0.0) answer.wall = answer.diagonal;
  return true;
}

bool insertFaceSite(const ShapeIndex& index, bool plate, EdgeSite& site) {
  if (plate) {
    // A fixed stretch 0.1 long on the plate's front top edge, taken without a search or a trial.
    site = {gp_Pnt(5, 0, 2), gp_Pnt(5.1, 0, 2)};
    return true;
  }
  // The longest straight edge between two planar faces with an answer.
  std::vector<std::pair<double, int>> byLength;
  for (int e = 1; e <= index.edges.Extent(); ++e) {
    gp_Pnt s, t;
    const double length = edgeLength(index, e, s, t);
    // Lengths are negated so that an ascending sort puts the longest first; equal lengths go by
    // the lower edge number.
    if (length > 0) byLength.emplace_back(-length, e);
  }
  std::sort(byLength.begin(), byLength.end());
  for (const auto& [negative, e] : byLength) {
    const TopoDS_Edge& edge = TopoDS::Edge(index.edges(e));
    if (planarFacesAt(index, edge).size() < 2) continue;
    gp_Pnt s, t;
    edgeLength(index, e, s, t);
    const EdgeSite candidate = middleOf(s, t);
    InsertFaceAnswer answer;
    // The pick has to come back to this very edge, since another one may lie as near. Only the
    // middle of the stretch is tried.
    if (index.edgeAt(candidate.at(0.5)) == e &&
        kernelInsertFace(index, candidate.at(0.5), answer)) {
      site = candidate;
      return true;
    }
  }
  return false;
}

bool placementSite(const ShapeIndex& index, bool plate, PlacementSite& site) {
  // These are coordinates in the UCS that kernelPlacement lays through the two edges, so the zero
  // puts the point in their plane.
  site.placement = gp_Pnt(20, 20, 0);
  if (plate) {
    site.first = {gp_Pnt(5, 0, 2), gp_Pnt(5.1, 0, 2)};
    site.second = {gp_Pnt(0, 5, 2), gp_Pnt(0, 5.1, 2)};
    return true;
  }
  // On the first planar face with two straight edges across each other:
  // its longest edge and the longest one not parallel to it.
  for (int f = 1; f <= index.faces.Extent(); ++f) {
    const TopoDS_Face& face = TopoDS::Face(index.faces(f));
    gp_Pln plane;
    gp_Dir normal;
    if (!outwardPlane(face, plane, normal)) continue;
    std::vector<std::pair<double, int>> byLength;
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
      gp_Pnt s, t;
      // FindIndex ignores orientation, so the ends are read from the edge as the index holds it.
      const int e = index.edges.FindIndex(x.Current());
      const double length = edgeLength(index, e, s, t);
      if (length > 0) byLength.emplace_back(-length, e);
    }
    std::sort(byLength.begin(), byLength.end());
    // Entry 0 is the longest edge and the partner is sought from 1 on; a face with fewer than two
    // straight edges never enters the loop.
    for (std::size_t j = 1; j < byLength.size(); ++j) {
      gp_Pnt s1, t1, s2, t2;
      edgeLength(index, byLength[0].second, s1, t1);
      edgeLength(index, byLength[j].second, s2, t2);
      if (gp_Vec(s1, t1).IsParallel(gp_Vec(s2, t2), 1e-6)) continue;
      PlacementSite candidate{middleOf(s1, t1), middleOf(s2, t2), site.placement};
      PlacementAnswer answer;
      if (index.edgeAt(candidate.first.at(0.5)) == byLength[0].second &&
          index.edgeAt(candidate.second.at(0.5)) == byLength[j].second &&
          kernelPlacement(index, candidate.first.at(0.5), candidate.second.at(0.5),
                          candidate.placement, answer)) {
        site = candidate;
        return true;
      }
      // Only the longest edge across is tried. If it gives no answer, the search moves on to the
      // next face.
      break;
    }
  }
  return false;
}

}  // namespace nbbench
