// An entity's shape in the kernel, with the maps its subentities are
// numbered by. Faces and edges count from 1 in the order TopExp::MapShapes
// lists them; seam and degenerated edges are left out (the host's solids
// have none). The maps, the faces of each edge, the bounding boxes with
// their search index and each face's data are built once (on first use, or
// at prepare()) and dropped when the shape changes.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <BRepBuilderAPI_Copy.hxx>
#include <Bnd_Box.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include "emulator/modeler/curve_geometry.h"

namespace nbemu {

class FaceData;
class GeometryIndex;  // the maps and boxes of one shape (geometry_index.h)

class Geometry {
 public:
  Geometry() = default;
  explicit Geometry(const TopoDS_Shape& shape) : shape_(shape) {}

  const TopoDS_Shape& shape() const { return shape_; }
  // The boxes of faces and edges the new shape shares with the one it
  // replaces (or with from's) are carried over, not built again.
  void setShape(const TopoDS_Shape& shape);
  void setShape(const TopoDS_Shape& shape, const Geometry& from);
  void setShape(const TopoDS_Shape& shape, const Geometry& from, const Geometry& alsoFrom);
  // The shape copier made of source's, its maps and boxes built now: each
  // face and edge takes the box of the one it copies.
  void setCopiedShape(BRepBuilderAPI_Copy& copier, const Geometry& source);
  bool isEmpty() const { return shape_.IsNull(); }
  bool hasSolid() const;

  int faceCount() const;
  int edgeCount() const;
  // 1-based; the caller checks the range.
  const TopoDS_Face& face(int index) const;
  const TopoDS_Edge& edge(int index) const;
  // The faces that meet at edge index, ascending.
  const std::vector<int>& facesOfEdge(int index) const;
  // What curve entity edge index makes (worked out once per edge).
  curves::Kind edgeKind(int index) const;

  // Boxes for picking (loose, from the geometry), 1-based.
  const Bnd_Box& faceBox(int index) const;
  const Bnd_Box& edgeBox(int index) const;

  // The faces and edges whose boxes come within aperture of point,
  // ascending: a search index, not a walk over every box.
  std::vector<int> facesNear(const gp_Pnt& point, double aperture) const;
  std::vector<int> edgesNear(const gp_Pnt& point, double aperture) const;

  // The data kept for face index (1-based; null past the last face). The
  // entity made from that face takes the same data (shareFaceData on its
  // own geometry, the face alone), and with it the face's maps and boxes.
  const std::shared_ptr<FaceData>& faceData(int index) const;
  void shareFaceData(const std::shared_ptr<FaceData>& data);
  // Gives the data of face index the maps of that face alone, unless it has
  // them: made from what this shape's own maps met on the face, so that the
  // face's edges are not walked again and their kinds are worked out once
  // for every face that meets them.
  void mapFaceAlone(int index) const;

  // The first and last point of an edge shape in its own sense
  // (curves::endPoints), worked out once; false for any other shape.
  bool edgeEnds(gp_Pnt& start, gp_Pnt& end) const;

  // The shape's tight box (cached); void for an empty shape.
  const Bnd_Box& extents() const;

  // The area of the faces (cached).
  double area() const;

  // Builds the maps and boxes now, so the first query does not wait.
  void prepare() const { boxes(); }

 private:
  // The face data when the shape is that face alone (area and box are
  // then the face's, kept there and shared).
  const FaceData* wholeFace() const;
  // The maps, built now if need be: a face alone takes those kept with its
  // face data, so every entity made from that face shares one set.
  const GeometryIndex& maps() const;
  // The maps with their boxes.
  const GeometryIndex& boxes() const;

  TopoDS_Shape shape_;
  mutable std::shared_ptr<GeometryIndex> index_;
  // The boxed indexes of earlier shapes, until this one's boxes are built.
  mutable std::vector<std::shared_ptr<GeometryIndex>> earlier_;
  mutable std::vector<std::shared_ptr<FaceData>> faceData_;
  mutable std::optional<Bnd_Box> extents_;
  mutable std::optional<double> area_;
  mutable signed char endsKnown_ = -1;  // -1: not yet asked; 0: none
  mutable gp_Pnt ends_[2];
};

}  // namespace nbemu
