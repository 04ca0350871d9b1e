#include "emulator/modeler/geometry.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <NCollection_IncAllocator.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <iterator>

#include "emulator/modeler/face_data.h"

namespace nbemu {

void Geometry::setShape(const TopoDS_Shape& shape) {
  shape_ = shape;
  mapped_ = false;
  faces_.Clear();
  edges_.clear();
  edgeFaces_.clear();
  boxed_ = false;
  faceBoxes_.clear();
  edgeBoxes_.clear();
  faceIndex_ = BoxIndex();
  edgeIndex_ = BoxIndex();
  faceData_.clear();
  extents_.reset();
  area_.reset();
}

bool Geometry::hasSolid() const {
  return !shape_.IsNull() && TopExp_Explorer(shape_, TopAbs_SOLID).More();
}

namespace {
// What one walk over the faces' edges finds of each edge: the faces that
// use it, ascending, and whether it is a seam, an edge that one face uses
// in both directions (where a closed surface meets itself). The kernel's
// closed flag is no test: after a Boolean, a real edge on a cylinder's seam
// line keeps the seam's two curves on the surface, though each face uses it
// once.
struct EdgeUse {
  std::vector<int> faces;
  bool seam = false;
};

// The edges of the faces numbered as the walk meets them first (as the
// kernel's map of the shape's edges numbers them when every edge lies on
// a face), with their uses.
void walkFaceEdges(const TopTools_IndexedMapOfShape& faces, TopTools_IndexedMapOfShape& edges,
                   std::vector<EdgeUse>& uses) {
  std::vector<std::pair<int, bool>> met;  // (edge index, forward) on one face
  TopExp_Explorer e;
  for (int f = 1; f <= faces.Extent(); ++f) {
    met.clear();
    for (e.Init(faces(f), TopAbs_EDGE); e.More(); e.Next()) {
      const int index = edges.Add(e.Current());
      if (static_cast<std::size_t>(index) > uses.size()) uses.emplace_back();
      std::vector<int>& on = uses[static_cast<std::size_t>(index - 1)].faces;
      if (on.empty() || on.back() != f) on.push_back(f);
      const TopAbs_Orientation o = e.Current().Orientation();
      if (o == TopAbs_FORWARD || o == TopAbs_REVERSED) met.emplace_back(index, o == TopAbs_FORWARD);
    }
    std::sort(met.begin(), met.end());
    for (std::size_t k = 1; k < met.size(); ++k)
      if (met[k].first == met[k - 1].first && met[k].second != met[k - 1].second)
        uses[static_cast<std::size_t>(met[k].first - 1)].seam = true;
  }
}
}  // namespace

void Geometry::buildMaps() const {
  if (mapped_) return;
  mapped_ = true;
  if (shape_.IsNull()) return;
  TopExp::MapShapes(shape_, TopAbs_FACE, faces_);
  TopTools_IndexedMapOfShape walked(1, new NCollection_IncAllocator());
  std::vector<EdgeUse> uses;
  walkFaceEdges(faces_, walked, uses);
  // An edge on no face (a wire beside a solid) comes elsewhere in the
  // kernel's order: then the kernel's map gives the order.
  TopTools_IndexedMapOfShape all;
  const bool freeEdges =
      shape_.ShapeType() != TopAbs_FACE && TopExp_Explorer(shape_, TopAbs_EDGE, TopAbs_FACE).More();
  if (freeEdges) TopExp::MapShapes(shape_, TopAbs_EDGE, all);
  const TopTools_IndexedMapOfShape& order = freeEdges ? all : walked;
  edges_.reserve(static_cast<std::size_t>(order.Extent()));
  edgeFaces_.reserve(static_cast<std::size_t>(order.Extent()));
  for (int i = 1; i <= order.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(order(i));
    const int index = freeEdges ? walked.FindIndex(edge) : i;
    EdgeUse* use = index > 0 ? &uses[static_cast<std::size_t>(index - 1)] : nullptr;
    if (BRep_Tool::Degenerated(edge) || (use && use->seam)) continue;
    edges_.push_back(edge);
    edgeFaces_.push_back(use ? std::move(use->faces) : std::vector<int>());
  }
}

void Geometry::buildBoxes() const {
  if (boxed_) return;
  boxed_ = true;
  buildMaps();
  faceBoxes_.resize(static_cast<std::size_t>(faces_.Extent()));
  for (int i = 1; i <= faces_.Extent(); ++i)
    BRepBndLib::Add(faces_(i), faceBoxes_[static_cast<std::size_t>(i - 1)], false);
  edgeBoxes_.resize(edges_.size());
  for (std::size_t j = 0; j < edges_.size(); ++j) BRepBndLib::Add(edges_[j], edgeBoxes_[j], false);
  buildIndex(faceBoxes_, faceIndex_);
  buildIndex(edgeBoxes_, edgeIndex_);
}

void Geometry::buildIndex(const std::vector<Bnd_Box>& boxes, BoxIndex& index) {
  index = BoxIndex();
  constexpr std::size_t kScanned = 32;  // below this a scan is as quick
  if (boxes.size() > kScanned) index.grid = std::make_unique<BoxGrid>(boxes);
}

std::vector<int> Geometry::near(const std::vector<Bnd_Box>& boxes, const BoxIndex& index,
                                const gp_Pnt& point, double aperture) {
  // A box near the point when, grown by the aperture, it holds the point.
  auto holds = [&](const Bnd_Box& box) {
    if (box.IsVoid()) return false;
    Bnd_Box grown = box;
    grown.Enlarge(aperture);
    return !grown.IsOut(point);
  };
  std::vector<int> found;
  if (!index.grid) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (holds(boxes[i])) found.push_back(static_cast<int>(i + 1));
    return found;
  }
  for (int id : index.grid->candidates(point, aperture))
    if (holds(boxes[static_cast<std::size_t>(id - 1)])) found.push_back(id);
  return found;
}

std::vector<int> Geometry::facesNear(const gp_Pnt& point, double aperture) const {
  buildBoxes();
  return near(faceBoxes_, faceIndex_, point, aperture);
}

std::vector<int> Geometry::edgesNear(const gp_Pnt& point, double aperture) const {
  buildBoxes();
  return near(edgeBoxes_, edgeIndex_, point, aperture);
}

const std::shared_ptr<FaceData>& Geometry::faceData(int index) const {
  // Data shared from the solid the face came from is there before the maps.
  if (index == 1 && !faceData_.empty() && faceData_.front()) return faceData_.front();
  buildMaps();
  static const std::shared_ptr<FaceData> none;
  if (index < 1 || index > faces_.Extent()) return none;
  faceData_.resize(static_cast<std::size_t>(faces_.Extent()));
  std::shared_ptr<FaceData>& data = faceData_[static_cast<std::size_t>(index - 1)];
  if (!data) data = std::make_shared<FaceData>(face(index));
  return data;
}

void Geometry::shareFaceData(const std::shared_ptr<FaceData>& data) {
  // Only a geometry that is that very face takes it; it needs no maps.
  if (!data || !shape_.IsEqual(data->face())) return;
  faceData_.assign(1, data);
}

const FaceData* Geometry::wholeFace() const {
  if (faceData_.empty() || !faceData_.front() || !shape_.IsEqual(faceData_.front()->face()))
    return nullptr;
  return faceData_.front().get();
}

const Bnd_Box& Geometry::extents() const {
  if (const FaceData* face = wholeFace()) return face->extents();
  if (!extents_) {
    extents_.emplace();
    if (!shape_.IsNull()) BRepBndLib::AddOptimal(shape_, *extents_, false, false);
  }
  return *extents_;
}

int Geometry::faceCount() const {
  buildMaps();
  return faces_.Extent();
}

int Geometry::edgeCount() const {
  buildMaps();
  return static_cast<int>(edges_.size());
}

const TopoDS_Face& Geometry::face(int index) const {
  buildMaps();
  return TopoDS::Face(faces_(index));
}

const TopoDS_Edge& Geometry::edge(int index) const {
  buildMaps();
  return edges_[static_cast<std::size_t>(index - 1)];
}

const std::vector<int>& Geometry::facesOfEdge(int index) const {
  buildMaps();
  return edgeFaces_[static_cast<std::size_t>(index - 1)];
}

const Bnd_Box& Geometry::faceBox(int index) const {
  buildBoxes();
  return faceBoxes_[static_cast<std::size_t>(index - 1)];
}

const Bnd_Box& Geometry::edgeBox(int index) const {
  buildBoxes();
  return edgeBoxes_[static_cast<std::size_t>(index - 1)];
}

double Geometry::area() const {
  if (const FaceData* face = wholeFace()) return face->area();
  if (!area_) {
    GProp_GProps props;
    if (!shape_.IsNull()) BRepGProp::SurfaceProperties(shape_, props);
    area_ = shape_.IsNull() ? 0.0 : props.Mass();
  }
  return *area_;
}

}  // namespace nbemu
