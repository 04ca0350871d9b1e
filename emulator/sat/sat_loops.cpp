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
bool chainsAsStored(const FaceEdge* edges, std::size_t n) {
  if (n == 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const FaceEdge& e = edges[i];
    if (!forwardOrReversed(e.edge) || e.start.IsNull() || e.end.IsNull()) return false;
    if (i > 0 && !e.start.IsSame(edges[i - 1].end)) return false;
  }
  return edges[n - 1].end.IsSame(edges[0].start);
}

}  // namespace

// The edges of one boundary in the order they connect, appended to all_.
void FaceLoops::wireEdges(const TopoDS_Wire& wire, const TopoDS_Face& face) {
  const std::size_t first = all_.size();
  for (TopoDS_Iterator e(wire); e.More(); e.Next())
    if (e.Value().ShapeType() == TopAbs_EDGE) all_.push_back(faceEdge(TopoDS::Edge(e.Value())));
  const std::size_t n = all_.size() - first;
  if (chainsAsStored(all_.data() + first, n)) return;
  ordered_.clear();
  for (BRepTools_WireExplorer e(wire, face); e.More(); e.Next())
    ordered_.push_back(faceEdge(e.Current()));
  // The explorer gives up on wires it cannot chain: take them as stored.
  if (ordered_.size() == n)
    std::copy(ordered_.begin(), ordered_.end(), all_.begin() + static_cast<long>(first));
}

// The runs of kept edges of the wire from first on, appended to the runs.
void FaceLoops::addRuns(const TopoDS_Face& face, std::size_t first) {
  const std::size_t n = all_.size() - first;
  // Each edge asked once: the seam test looks through the edge's curves.
  dropped_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const TopoDS_Edge& e = all_[first + i].edge;
    dropped_[i] =
        static_cast<char>(!forwardOrReversed(e) || BRep_Tool::Degenerated(e) || isSeam(e, face));
  }
  // Start right after a dropped edge, so that no run wraps around.
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (dropped_[i]) start = i + 1;
  std::size_t runStart = runEdges_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = (start + k) % n;
    if (dropped_[at]) {
      if (runEdges_.size() > runStart) runEnds_.push_back(runEdges_.size());
      runStart = runEdges_.size();
    } else {
      runEdges_.push_back(first + at);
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
  auto append = [&](std::size_t r) {
    edges_.insert(edges_.end(), runEdges_.begin() + static_cast<long>(runBegin(r)),
                  runEdges_.begin() + static_cast<long>(runEnds_[r]));
  };
  joined_.assign(runs, 0);
  for (std::size_t r = 0; r < runs; ++r) {
    if (joined_[r]) continue;
    joined_[r] = 1;
    const std::size_t loopStart = edges_.size();
    append(r);
    while (!all_[edges_[loopStart]].start.IsSame(all_[edges_.back()].end)) {
      const TopoDS_Vertex& end = all_[edges_.back()].end;
      std::size_t next = r + 1;
      while (next < runs && (joined_[next] || !all_[runEdges_[runBegin(next)]].start.IsSame(end)))
        ++next;
      if (next == runs) break;
      joined_[next] = 1;
      append(next);
    }
    ends_.push_back(edges_.size());
  }
}

void FaceLoops::clear() {
  wires_.clear();
  all_.clear();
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
    const std::size_t first = all_.size();
    wireEdges(wire, face);
    addRuns(face, first);
  }
  joinRuns();
}

}  // namespace nbemu::sat
