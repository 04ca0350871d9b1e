#include "emulator/modeler/geometry_index.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <NCollection_IncAllocator.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <optional>

namespace nbemu {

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
// a face), with their uses; and each face's first uses of its edges, as
// (walked index) * 8 + orientation, plus 4 when that face uses the edge
// both ways, from faceStart[f - 1] on.
void walkFaceEdges(const TopTools_IndexedMapOfShape& faces, TopTools_IndexedMapOfShape& edges,
                   std::vector<EdgeUse>& uses, std::vector<int>& faceStart,
                   std::vector<int>& firstUses) {
  std::vector<std::pair<int, bool>> met;  // (edge index, forward) on one face
  TopExp_Explorer e;
  faceStart.reserve(static_cast<std::size_t>(faces.Extent()) + 1);
  for (int f = 1; f <= faces.Extent(); ++f) {
    met.clear();
    const std::size_t start = firstUses.size();
    faceStart.push_back(static_cast<int>(start));
    for (e.Init(faces(f), TopAbs_EDGE); e.More(); e.Next()) {
      const int index = edges.Add(e.Current());
      if (static_cast<std::size_t>(index) > uses.size()) uses.emplace_back();
      std::vector<int>& on = uses[static_cast<std::size_t>(index - 1)].faces;
      const TopAbs_Orientation o = e.Current().Orientation();
      if (on.empty() || on.back() != f) {
        on.push_back(f);
        firstUses.push_back(index * 8 + static_cast<int>(o));
      }
      if (o == TopAbs_FORWARD || o == TopAbs_REVERSED) met.emplace_back(index, o == TopAbs_FORWARD);
    }
    std::sort(met.begin(), met.end());
    for (std::size_t k = 1; k < met.size(); ++k)
      if (met[k].first == met[k - 1].first && met[k].second != met[k - 1].second) {
        uses[static_cast<std::size_t>(met[k].first - 1)].seam = true;
        for (std::size_t u = start; u < firstUses.size(); ++u)
          if (firstUses[u] / 8 == met[k].first) firstUses[u] |= 4;
      }
  }
  faceStart.push_back(static_cast<int>(firstUses.size()));
}
}  // namespace

// A face alone: one face, and its edges in the order it lists them first
// (as the walk over the faces numbers them), its seams and degenerated
// edges left out. A face of a few edges finds the ones met before by a
// look along them, not a map.
void GeometryIndex::mapFace(const TopoDS_Face& face) {
  alone_ = true;
  face_ = face;
  std::vector<TopoDS_Edge> met;
  // How the face uses each edge met: a seam is used both ways.
  constexpr unsigned char kForward = 1, kReversed = 2;
  std::vector<unsigned char> uses;
  constexpr std::size_t kLookedAlong = 16;
  met.reserve(kLookedAlong);
  uses.reserve(kLookedAlong);
  std::optional<TopTools_IndexedMapOfShape> mapped;
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
    std::size_t index = met.size();
    if (!mapped) {
      for (std::size_t k = 0; k < met.size(); ++k)
        if (met[k].IsSame(edge)) {
          index = k;
          break;
        }
      if (index == met.size() && met.size() + 1 == kLookedAlong) {
        mapped.emplace(1, new NCollection_IncAllocator());
        for (const TopoDS_Edge& m : met) mapped->Add(m);
        mapped->Add(edge);
      }
    } else {
      index = static_cast<std::size_t>(mapped->Add(edge) - 1);
    }
    if (index == met.size()) {
      met.push_back(edge);
      uses.push_back(0);
    }
    const TopAbs_Orientation o = edge.Orientation();
    if (o == TopAbs_FORWARD) uses[index] |= kForward;
    if (o == TopAbs_REVERSED) uses[index] |= kReversed;
  }
  edges_.reserve(met.size());
  for (std::size_t k = 0; k < met.size(); ++k)
    if (uses[k] != (kForward | kReversed) && !BRep_Tool::Degenerated(met[k]))
      edges_.push_back(met[k]);
}

GeometryIndex::GeometryIndex(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return;
  if (shape.ShapeType() == TopAbs_FACE) {
    mapFace(TopoDS::Face(shape));
    return;
  }
  TopExp::MapShapes(shape, TopAbs_FACE, faces_);
  TopTools_IndexedMapOfShape walked(1, new NCollection_IncAllocator());
  std::vector<EdgeUse> uses;
  walkFaceEdges(faces_, walked, uses, faceUseStart_, faceUses_);
  // An edge on no face (a wire beside a solid) comes elsewhere in the
  // kernel's order: then the kernel's map gives the order.
  TopTools_IndexedMapOfShape all;
  const bool freeEdges =
      shape.ShapeType() != TopAbs_FACE && TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More();
  if (freeEdges) TopExp::MapShapes(shape, TopAbs_EDGE, all);
  const TopTools_IndexedMapOfShape& order = freeEdges ? all : walked;
  edges_.reserve(static_cast<std::size_t>(order.Extent()));
  edgeFaces_.reserve(static_cast<std::size_t>(order.Extent()));
  // Where each walked edge went in edges_ (its 1-based index there), or
  // why it was left out.
  constexpr int kDegenerated = -1, kSeam = -2;
  std::vector<int> placed(uses.size() + 1, kSeam);
  for (int i = 1; i <= order.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(order(i));
    const int index = freeEdges ? walked.FindIndex(edge) : i;
    EdgeUse* use = index > 0 ? &uses[static_cast<std::size_t>(index - 1)] : nullptr;
    const bool degenerated = BRep_Tool::Degenerated(edge);
    if (degenerated || (use && use->seam)) {
      if (index > 0 && degenerated) placed[static_cast<std::size_t>(index)] = kDegenerated;
      continue;
    }
    edges_.push_back(edge);
    edgeFaces_.push_back(use ? std::move(use->faces) : std::vector<int>());
    if (index > 0) placed[static_cast<std::size_t>(index)] = static_cast<int>(edges_.size());
  }
  // The first uses by the index in edges_ (or the reason it is not there).
  for (int& code : faceUses_) {
    const int at = placed[static_cast<std::size_t>(code / 8)];
    code = at > 0 ? at * 8 + code % 8 : at * 8 - code % 8;
  }
}

std::shared_ptr<GeometryIndex> GeometryIndex::ofFace(const GeometryIndex& solid, int index) {
  if (solid.alone_ || index < 1 || static_cast<std::size_t>(index) >= solid.faceUseStart_.size())
    return nullptr;
  auto face = std::make_shared<GeometryIndex>(Alone());
  face->alone_ = true;
  face->face_ = solid.face(index);
  const auto begin =
      static_cast<std::size_t>(solid.faceUseStart_[static_cast<std::size_t>(index - 1)]);
  const auto end = static_cast<std::size_t>(solid.faceUseStart_[static_cast<std::size_t>(index)]);
  face->edges_.reserve(end - begin);
  face->kindSlots_.reserve(end - begin);
  for (std::size_t u = begin; u < end; ++u) {
    const int code = solid.faceUses_[u];
    if (code < 0) {
      // Left out of the solid: a degenerated edge, or one a face uses both
      // ways; the face alone keeps the latter unless it is that face.
      if (-code / 8 == 1 || (-code % 8 & 4)) continue;
      return nullptr;
    }
    if (code & 4) continue;  // this face's seam
    const auto slot = static_cast<std::size_t>(code / 8 - 1);
    face->edges_.emplace_back(solid.edges_[slot])
        .Orientation(static_cast<TopAbs_Orientation>(code % 4));
    face->kindSlots_.push_back(static_cast<int>(slot));
  }
  if (!solid.kinds_)
    solid.kinds_ = std::make_shared<std::vector<signed char>>(solid.edges_.size(), -1);
  face->kinds_ = solid.kinds_;
  return face;
}

namespace {
// What a face's loose box depends on besides its geometry: its tolerance
// and, for a plane, its edges' (the box is theirs).
double faceTolerance(const TopoDS_Face& face) {
  double sum = BRep_Tool::Tolerance(face);
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
    sum += BRep_Tool::Tolerance(TopoDS::Edge(e.Current()));
  return sum;
}

// Whether copier made copy of original; false when it did not copy it.
bool copies(const BRepBuilderAPI_Copy& copier, const TopoDS_Shape& original,
            const TopoDS_Shape& copy) {
  try {
    return copier.ModifiedShape(original).IsSame(copy);
  } catch (const Standard_Failure&) {
    return false;
  }
}
}  // namespace

void GeometryIndex::buildBoxes(const std::vector<const GeometryIndex*>& earlier,
                               const BRepBuilderAPI_Copy* copier) const {
  if (boxed_) return;
  boxed_ = true;
  std::vector<const GeometryIndex*> sources;
  for (const GeometryIndex* source : earlier)
    if (source && source != this && source->boxed_ && !source->alone_ && !alone_)
      sources.push_back(source);
  if (copier && sources.size() != 1) sources.clear();
  if (!copier)
    for (const GeometryIndex* source : sources)
      if (!source->edgeMap_) {
        source->edgeMap_.emplace(static_cast<int>(source->edges_.size()));
        for (const TopoDS_Edge& edge : source->edges_) source->edgeMap_->Add(edge);
      }
  // The box a source holds for a sub-shape at the same tolerance, if any:
  // found by the sub-shape itself, or for a copy at the same place.
  auto carried = [&](const TopoDS_Shape& shape, std::size_t place, bool isFace,
                     double tolerance) -> const Bnd_Box* {
    for (const GeometryIndex* source : sources) {
      int was = 0;
      if (!copier) {
        was = isFace ? source->faces_.FindIndex(shape) : source->edgeMap_->FindIndex(shape);
      } else {
        const std::size_t count = isFace ? source->faceBoxes_.size() : source->edgeBoxes_.size();
        const TopoDS_Shape& original =
            place >= count ? shape
            : isFace ? static_cast<const TopoDS_Shape&>(source->face(static_cast<int>(place + 1)))
                     : static_cast<const TopoDS_Shape&>(source->edges_[place]);
        if (place < count && copies(*copier, original, shape)) was = static_cast<int>(place + 1);
      }
      if (was == 0) continue;
      const std::size_t k = static_cast<std::size_t>(was - 1);
      if ((isFace ? source->faceTolerances_[k] : source->edgeTolerances_[k]) == tolerance)
        return isFace ? &source->faceBoxes_[k] : &source->edgeBoxes_[k];
    }
    return nullptr;
  };
  faceBoxes_.resize(static_cast<std::size_t>(faceCount()));
  faceTolerances_.resize(faceBoxes_.size());
  for (std::size_t k = 0; k < faceBoxes_.size(); ++k) {
    const TopoDS_Face& f = face(static_cast<int>(k + 1));
    faceTolerances_[k] = faceTolerance(f);
    if (const Bnd_Box* box = carried(f, k, true, faceTolerances_[k]))
      faceBoxes_[k] = *box;
    else
      BRepBndLib::Add(f, faceBoxes_[k], false);
  }
  edgeBoxes_.resize(edges_.size());
  edgeTolerances_.resize(edges_.size());
  for (std::size_t j = 0; j < edges_.size(); ++j) {
    edgeTolerances_[j] = BRep_Tool::Tolerance(edges_[j]);
    if (const Bnd_Box* box = carried(edges_[j], j, false, edgeTolerances_[j]))
      edgeBoxes_[j] = *box;
    else
      BRepBndLib::Add(edges_[j], edgeBoxes_[j], false);
  }
  buildIndex(faceBoxes_, faceIndex_);
  buildIndex(edgeBoxes_, edgeIndex_);
}

void GeometryIndex::buildIndex(const std::vector<Bnd_Box>& boxes, BoxIndex& index) {
  index = BoxIndex();
  constexpr std::size_t kScanned = 32;  // below this a scan is as quick
  if (boxes.size() > kScanned) index.grid = std::make_unique<BoxGrid>(boxes);
}

std::vector<int> GeometryIndex::near(const std::vector<Bnd_Box>& boxes, const BoxIndex& index,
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

std::vector<int> GeometryIndex::facesNear(const gp_Pnt& point, double aperture) const {
  buildBoxes();
  return near(faceBoxes_, faceIndex_, point, aperture);
}

std::vector<int> GeometryIndex::edgesNear(const gp_Pnt& point, double aperture) const {
  buildBoxes();
  return near(edgeBoxes_, edgeIndex_, point, aperture);
}

curves::Kind GeometryIndex::edgeKind(int index) const {
  if (!kinds_) kinds_ = std::make_shared<std::vector<signed char>>(edges_.size(), -1);
  const auto at = static_cast<std::size_t>(index - 1);
  signed char& kind = (*kinds_)[kindSlots_.empty() ? at : static_cast<std::size_t>(kindSlots_[at])];
  if (kind < 0) kind = static_cast<signed char>(curves::kindOf(edges_[at]));
  return static_cast<curves::Kind>(kind);
}

}  // namespace nbemu
