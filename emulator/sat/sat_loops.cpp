#include "emulator/sat/sat_loops.h"

#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>

namespace nbemu::sat {

namespace {

// As the kernel's first and last vertex (orientation taken in), from one
// pass over the edge's vertices.
FaceEdge faceEdge(const TopoDS_Edge& e) {
  FaceEdge met{e, {}, {}};
  for (TopoDS_Iterator v(e); v.More(); v.Next()) {
    const TopAbs_Orientation o = v.Value().Orientation();
    if (o == TopAbs_FORWARD && met.start.IsNull())
      met.start = TopoDS::Vertex(v.Value());
    else if (o == TopAbs_REVERSED && met.end.IsNull())
      met.end = TopoDS::Vertex(v.Value());
  }
  return met;
}

// The kernel's seam test, asked only of an edge that has a curve (or a
// polygon) for a closed surface at all: the test's own search is the
// dearer one, and most edges have none.
bool isSeam(const TopoDS_Edge& e, const TopoDS_Face& face) {
  const auto* edge = static_cast<const BRep_TEdge*>(e.TShape().get());
  for (BRep_ListIteratorOfListOfCurveRepresentation c(edge->Curves()); c.More(); c.Next())
    if (c.Value()->IsCurveOnClosedSurface() || c.Value()->IsPolygonOnClosedTriangulation())
      return BRep_Tool::IsClosed(e, face);
  return false;
}

bool forwardOrReversed(const TopoDS_Shape& s) {
  return s.Orientation() == TopAbs_FORWARD || s.Orientation() == TopAbs_REVERSED;
}

// True when each edge ends where the next one starts, the last where the
// first starts. The kernel's builders store a closed wire so; the wire
// explorer then gives the edges in the stored order (so on every wire of
// the plates and shared models), and its maps of the face are not needed.
bool chainsAsStored(const std::vector<FaceEdge>& edges) {
  if (edges.empty()) return false;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const FaceEdge& e = edges[i];
    if (!forwardOrReversed(e.edge) || e.start.IsNull() || e.end.IsNull()) return false;
    if (i > 0 && !e.start.IsSame(edges[i - 1].end)) return false;
  }
  return edges.back().end.IsSame(edges.front().start);
}

}  // namespace

// The edges of one boundary in the order they connect, in wire_.
void FaceLoops::wireEdges(const TopoDS_Wire& wire, const TopoDS_Face& face) {
  stored_.clear();
  for (TopoDS_Iterator e(wire); e.More(); e.Next())
    if (e.Value().ShapeType() == TopAbs_EDGE) stored_.push_back(faceEdge(TopoDS::Edge(e.Value())));
  wire_ = &stored_;
  if (chainsAsStored(stored_)) return;
  ordered_.clear();
  for (BRepTools_WireExplorer e(wire, face); e.More(); e.Next())
    ordered_.push_back(faceEdge(e.Current()));
  // The explorer gives up on wires it cannot chain: take them as stored.
  if (ordered_.size() == stored_.size()) wire_ = &ordered_;
}

// The wire's runs of kept edges, appended to the runs.
void FaceLoops::addRuns(const TopoDS_Face& face) {
  const std::vector<FaceEdge>& edges = *wire_;
  const std::size_t n = edges.size();
  // Each edge asked once: the seam test looks through the edge's curves.
  dropped_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const TopoDS_Edge& e = edges[i].edge;
    dropped_[i] = !forwardOrReversed(e) || BRep_Tool::Degenerated(e) || isSeam(e, face);
  }
  // Start right after a dropped edge, so that no run wraps around.
  std::size_t first = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (dropped_[i]) first = i + 1;
  std::size_t runStart = runEdges_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = (first + k) % n;
    if (dropped_[at]) {
      if (runEdges_.size() > runStart) runEnds_.push_back(runEdges_.size());
      runStart = runEdges_.size();
    } else {
      runEdges_.push_back(edges[at]);
    }
  }
  if (runEdges_.size() > runStart) runEnds_.push_back(runEdges_.size());
}

// Each loop starts with the first run left and takes the first run left
// that starts where it ends, until it closes or none does (an open
// boundary, written as it is).
void FaceLoops::joinRuns() {
  const std::size_t runs = runEnds_.size();
  auto runBegin = [&](std::size_t r) { return r == 0 ? 0 : runEnds_[r - 1]; };
  joined_.assign(runs, 0);
  for (std::size_t r = 0; r < runs; ++r) {
    if (joined_[r]) continue;
    joined_[r] = 1;
    const std::size_t loopStart = edges_.size();
    edges_.insert(edges_.end(), runEdges_.begin() + static_cast<long>(runBegin(r)),
                  runEdges_.begin() + static_cast<long>(runEnds_[r]));
    while (!edges_[loopStart].start.IsSame(edges_.back().end)) {
      std::size_t next = r + 1;
      while (next < runs &&
             (joined_[next] || !runEdges_[runBegin(next)].start.IsSame(edges_.back().end)))
        ++next;
      if (next == runs) break;
      joined_[next] = 1;
      edges_.insert(edges_.end(), runEdges_.begin() + static_cast<long>(runBegin(next)),
                    runEdges_.begin() + static_cast<long>(runEnds_[next]));
    }
    ends_.push_back(edges_.size());
  }
}

void FaceLoops::clear() {
  wires_.clear();
  stored_.clear();
  ordered_.clear();
  runEdges_.clear();
  runEnds_.clear();
  edges_.clear();
  ends_.clear();
}

void FaceLoops::find(const TopoDS_Face& face) {
  clear();
  for (TopoDS_Iterator w(face); w.More(); w.Next())
    if (w.Value().ShapeType() == TopAbs_WIRE) wires_.push_back(TopoDS::Wire(w.Value()));
  // The outer one first; the kernel finds it from the bounds of every wire,
  // so only when there is more than one.
  if (wires_.size() > 1) {
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    for (std::size_t i = 1; i < wires_.size() && !outer.IsNull(); ++i)
      if (wires_[i].IsSame(outer) && !wires_.front().IsSame(outer))
        std::rotate(wires_.begin(), wires_.begin() + static_cast<long>(i),
                    wires_.begin() + static_cast<long>(i) + 1);
  }
  for (const TopoDS_Wire& wire : wires_) {
    wireEdges(wire, face);
    addRuns(face);
  }
  joinRuns();
}

}  // namespace nbemu::sat
