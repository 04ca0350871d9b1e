// The numbered faces and edges of one shape, the faces of each edge, their
// boxes with a search index and the kind of each edge. Made once per shape
// and shared: by the geometry that holds the shape, and for a face of a
// solid by every entity made from that face (through its face data).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <BRepBuilderAPI_Copy.hxx>
#include <Bnd_Box.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include "emulator/modeler/box_grid.h"
#include "emulator/modeler/curve_geometry.h"

namespace nbemu {

class GeometryIndex {
 public:
  // The maps of shape (not null); the boxes come on first use.
  explicit GeometryIndex(const TopoDS_Shape& shape);
  // The maps of face index of solid as a shape of its own, from what the
  // walk over solid's faces met: the same edges in the same order as the
  // face alone lists them, each edge's kind shared with solid. Null when
  // the walk cannot tell (solid is itself a face alone, or the face holds
  // an edge solid leaves out that the face alone keeps).
  static std::shared_ptr<GeometryIndex> ofFace(const GeometryIndex& solid, int index);
  // An empty index of a face alone, for ofFace to fill.
  struct Alone {};
  explicit GeometryIndex(Alone) {}
  GeometryIndex(const GeometryIndex&) = delete;
  GeometryIndex& operator=(const GeometryIndex&) = delete;

  int faceCount() const { return alone_ ? 1 : faces_.Extent(); }
  // 1-based; the caller checks the range.
  const TopoDS_Face& face(int index) const { return alone_ ? face_ : TopoDS::Face(faces_(index)); }
  const std::vector<TopoDS_Edge>& edges() const { return edges_; }
  const std::vector<int>& facesOfEdge(int index) const {
    static const std::vector<int> theFace{1};
    return alone_ ? theFace : edgeFaces_[static_cast<std::size_t>(index - 1)];
  }
  curves::Kind edgeKind(int index) const;

  // Builds the boxes and their search index unless built. A face or edge
  // that earlier holds too, at the same tolerances, takes the box earlier
  // has for it: the box depends on nothing else.
  // With copier, earlier is the one index of the shape copier copied: face
  // i and edge j here take the boxes of face i and edge j there when the
  // copier made the one of the other.
  void buildBoxes(const std::vector<const GeometryIndex*>& earlier = {},
                  const BRepBuilderAPI_Copy* copier = nullptr) const;
  bool boxed() const { return boxed_; }
  const Bnd_Box& faceBox(int index) const {
    return faceBoxes_[static_cast<std::size_t>(index - 1)];
  }
  const Bnd_Box& edgeBox(int index) const {
    return edgeBoxes_[static_cast<std::size_t>(index - 1)];
  }
  std::vector<int> facesNear(const gp_Pnt& point, double aperture) const;
  std::vector<int> edgesNear(const gp_Pnt& point, double aperture) const;

 private:
  // Boxes searched through a grid once there are enough of them.
  struct BoxIndex {
    std::unique_ptr<BoxGrid> grid;  // null: few boxes, scanned
  };
  void mapFace(const TopoDS_Face& face);
  static void buildIndex(const std::vector<Bnd_Box>& boxes, BoxIndex& index);
  static std::vector<int> near(const std::vector<Bnd_Box>& boxes, const BoxIndex& index,
                               const gp_Pnt& point, double aperture);

  TopTools_IndexedMapOfShape faces_;  // empty for a face alone
  TopoDS_Face face_;                  // a face alone
  std::vector<TopoDS_Edge> edges_;
  std::vector<std::vector<int>> edgeFaces_;  // empty for a face alone
  bool alone_ = false;                       // a face alone: every edge is on face 1
  // Each edge's kind (-1: not yet known), by slot: a face made from a
  // solid's index shares the solid's, at the slots of its edges there.
  mutable std::shared_ptr<std::vector<signed char>> kinds_;
  std::vector<int> kindSlots_;  // empty: edge i at slot i - 1
  // What the walk met on each face: face f's first uses of its edges at
  // [faceUseStart_[f - 1], faceUseStart_[f]), each (1-based index in
  // edges_) * 8 + orientation, plus 4 when the face uses that edge both
  // ways; an edge left out of edges_ is -8 (degenerated) or -16 (a seam)
  // less that. Empty for a face alone.
  std::vector<int> faceUseStart_;
  std::vector<int> faceUses_;
  mutable bool boxed_ = false;
  mutable std::vector<Bnd_Box> faceBoxes_;
  mutable std::vector<Bnd_Box> edgeBoxes_;
  // The tolerances each box was built at (a face's: its own and its
  // edges' summed); the kernel only ever raises a tolerance.
  mutable std::vector<double> faceTolerances_;
  mutable std::vector<double> edgeTolerances_;
  // Where each edge is in edges_, made when a later index asks.
  mutable std::optional<TopTools_IndexedMapOfShape> edgeMap_;
  mutable BoxIndex faceIndex_, edgeIndex_;
};

}  // namespace nbemu
