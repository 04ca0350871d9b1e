// An entity's shape in the kernel, with the maps its subentities are
// numbered by. Faces and edges count from 1 in the order TopExp::MapShapes
// lists them; seam and degenerated edges are left out (the host's solids
// have none). The maps, the faces of each edge and the bounding boxes are
// built once, on first use, and dropped when the shape changes.
#pragma once

#include <optional>
#include <vector>

#include <Bnd_Box.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace nbemu {

class Geometry {
 public:
  Geometry() = default;
  explicit Geometry(const TopoDS_Shape& shape) : shape_(shape) {}

  const TopoDS_Shape& shape() const { return shape_; }
  void setShape(const TopoDS_Shape& shape);
  bool isEmpty() const { return shape_.IsNull(); }
  bool hasSolid() const;

  int faceCount() const;
  int edgeCount() const;
  // 1-based; the caller checks the range.
  const TopoDS_Face& face(int index) const;
  const TopoDS_Edge& edge(int index) const;
  // The faces that meet at edge index, ascending.
  const std::vector<int>& facesOfEdge(int index) const;

  // Boxes for picking (loose, from the geometry), 1-based.
  const Bnd_Box& faceBox(int index) const;
  const Bnd_Box& edgeBox(int index) const;

  // The area of the faces (cached).
  double area() const;

 private:
  void buildMaps() const;
  void buildBoxes() const;

  TopoDS_Shape shape_;
  mutable bool mapped_ = false;
  mutable TopTools_IndexedMapOfShape faces_;
  mutable std::vector<TopoDS_Edge> edges_;
  mutable std::vector<std::vector<int>> edgeFaces_;
  mutable bool boxed_ = false;
  mutable std::vector<Bnd_Box> faceBoxes_;
  mutable std::vector<Bnd_Box> edgeBoxes_;
  mutable std::optional<double> area_;
};

}  // namespace nbemu
