// A face's boundaries as SAT loops. What the kernel models as a seam edge
// (an edge that bounds the face on both sides, as on a full cylinder) or a
// degenerated edge (a cone's apex) is left out, as SAT has neither; what
// lies between them is regrouped by shared vertices into closed chains (a
// full cylinder's side face: its two circles, one loop each). The outer
// boundary comes first.
#pragma once

#include <cstddef>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

namespace nbemu::sat {

// An edge with its orientation in the face, and its end vertices in that
// sense (the kernel's first and last vertex, orientation taken in).
struct FaceEdge {
  TopoDS_Edge edge;
  TopoDS_Vertex start, end;
};

// The loops of one face at a time; the buffers are kept from face to face,
// so that a face costs no allocation once they have grown.
class FaceLoops {
 public:
  // The loops of face, replacing those of the face before.
  void find(const TopoDS_Face& face);
  // No loops, no shapes held; the buffers kept.
  void clear();
  std::size_t count() const { return ends_.size(); }
  // The number of edges of loop i, and its edge c.
  std::size_t size(std::size_t i) const { return ends_[i] - (i == 0 ? 0 : ends_[i - 1]); }
  const FaceEdge& edge(std::size_t i, std::size_t c) const {
    return all_[edges_[(i == 0 ? 0 : ends_[i - 1]) + c]];
  }

 private:
  void wireEdges(const TopoDS_Wire& wire, const TopoDS_Face& face);
  void addRuns(const TopoDS_Face& face, std::size_t first);
  void joinRuns();

  std::vector<TopoDS_Wire> wires_;
  // Every wire's edges, one wire after another; the runs and loops below
  // are places in it.
  std::vector<FaceEdge> all_;
  std::vector<FaceEdge> ordered_;  // one wire's edges as the explorer chains them
  std::vector<char> dropped_;
  // The runs between dropped edges, one after another; run r ends at
  // runEnds_[r].
  std::vector<std::size_t> runEdges_, runEnds_;
  std::vector<char> joined_;
  // The loops' edges, one loop after another; loop i ends at ends_[i].
  std::vector<std::size_t> edges_, ends_;
};

}  // namespace nbemu::sat
