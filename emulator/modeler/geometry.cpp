/*
 * Holds one shape and answers numbered queries on its faces and edges, working results out on
 * demand and keeping them in mutable members until setShape drops them. Queries go through maps(),
 * which makes or borrows the index, and box lookups through boxes(), which fills that index with
 * boxes carried over from earlier_ where they fit. When the shape is just the face its first face
 * data describes, wholeFace() redirects index, area and extents to that shared data.
 */
#include "emulator/modeler/geometry.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "emulator/modeler/face_data.h"
#include "emulator/modeler/geometry_index.h"

namespace nbemu {

namespace {
// The boxed index geometry's boxes come from: its own, else the earlier
// ones it waits to carry boxes over from.
void addBoxedIndexes(const std::shared_ptr<GeometryIndex>& index,
                     const std::vector<std::shared_ptr<GeometryIndex>>& earlier,
                     std::vector<std::shared_ptr<GeometryIndex>>& to) {
  if (index && index->boxed())
    to.push_back(index);
  else
    to.insert(to.end(), earlier.begin(), earlier.end());
}
}  // namespace

void Geometry::setShape(const TopoDS_Shape& shape) {
  // Must run before index_ is reset. An unboxed index leaves earlier_ alone, so if A was boxed and
  // B never was, going from A to B to C still offers A's boxes to C.
  if (index_ && index_->boxed()) earlier_.assign(1, index_);
  if (shape.IsNull()) earlier_.clear();
  shape_ = shape;
  index_.reset();
  faceData_.clear();
  extents_.reset();
  area_.reset();
  endsKnown_ = -1;
}

void Geometry::setShape(const TopoDS_Shape& shape, const Geometry& from) {
  std::vector<std::shared_ptr<GeometryIndex>> sources;
  // Gathered before setShape, which would clear these members if from were this same geometry.
  addBoxedIndexes(from.index_, from.earlier_, sources);
  setShape(shape);
  if (!shape.IsNull()) earlier_ = std::move(sources);
}

void Geometry::setShape(const TopoDS_Shape& shape, const Geometry& from, const Geometry& alsoFrom) {
  std::vector<std::shared_ptr<GeometryIndex>> sources;
  addBoxedIndexes(from.index_, from.earlier_, sources);
  // The lists add up: a boxed from and an unboxed alsoFrom still waiting on two indexes give three
  // sources.
  addBoxedIndexes(alsoFrom.index_, alsoFrom.earlier_, sources);
  setShape(shape);
  if (!shape.IsNull()) earlier_ = std::move(sources);
}

void Geometry::setCopiedShape(BRepBuilderAPI_Copy& copier, const Geometry& source) {
  setShape(copier.Shape());
  // Drops the index setShape may just have queued; the boxes of a copy are matched through the
  // copier, against source alone.
  earlier_.clear();
  if (shape_.IsNull()) return;
  // With no boxes to take over, maps and boxes wait for the first query.
  if (!source.index_ || !source.index_->boxed()) return;
  maps().buildBoxes({source.index_.get()}, &copier);
}

bool Geometry::hasSolid() const {
  return !shape_.IsNull() && TopExp_Explorer(shape_, TopAbs_SOLID).More();
}

const GeometryIndex& Geometry::maps() const {
  if (!index_) {
    if (const FaceData* face = wholeFace()) {
      // A reference into the face data, so an index made here also reaches the other geometries
      // sharing that data.
      std::shared_ptr<GeometryIndex>& kept = face->aloneIndex();
      if (!kept) kept = std::make_shared<GeometryIndex>(shape_);
      index_ = kept;
    } else {
      index_ = std::make_shared<GeometryIndex>(shape_);
    }
  }
  return *index_;
}

const GeometryIndex& Geometry::boxes() const {
  const GeometryIndex& index = maps();
  if (!index.boxed()) {
    std::vector<const GeometryIndex*> sources;
    for (const auto& earlier : earlier_) sources.push_back(earlier.get());
    index.buildBoxes(sources);
    // The boxes are copied by now, so the old indexes can be let go.
    earlier_.clear();
  }
  return index;
}

std::vector<int> Geometry::facesNear(const gp_Pnt& point, double aperture) const {
  return maps().facesNear(point, aperture);
}

std::vector<int> Geometry::edgesNear(const gp_Pnt& point, double aperture) const {
  return maps().edgesNear(point, aperture);
}

const std::shared_ptr<FaceData>& Geometry::faceData(int index) const {
  // Data shared from the solid the face came from is there before the maps.
  if (index == 1 && !faceData_.empty() && faceData_.front()) return faceData_.front();
  const GeometryIndex& maps = this->maps();
  static const std::shared_ptr<FaceData> none;
  if (index < 1 || index > maps.faceCount()) return none;
  // Slots not yet asked for stay null; one already filled keeps its data.
  faceData_.resize(static_cast<std::size_t>(maps.faceCount()));
  std::shared_ptr<FaceData>& data = faceData_[static_cast<std::size_t>(index - 1)];
  if (!data) data = std::make_shared<FaceData>(maps.face(index));
  return data;
}

void Geometry::mapFaceAlone(int index) const {
  const std::shared_ptr<FaceData>& data = faceData(index);
  // A geometry that is itself the face gets its index from maps() instead.
  if (!data || data->aloneIndex() || wholeFace()) return;
  // ofFace may give null; maps() of a geometry sharing the data then builds the index.
  data->aloneIndex() = GeometryIndex::ofFace(maps(), index);
}

void Geometry::shareFaceData(const std::shared_ptr<FaceData>& data) {
  // Only a geometry that is that very face takes it; it needs no maps.
  if (!data || !shape_.IsEqual(data->face())) return;
  faceData_.assign(1, data);
  // May be null, in which case maps() builds it and stores it in the data.
  index_ = data->aloneIndex();
}

const FaceData* Geometry::wholeFace() const {
  if (faceData_.empty() || !faceData_.front() || !shape_.IsEqual(faceData_.front()->face()))
    return nullptr;
  return faceData_.front().get();
}

bool Geometry::edgeEnds(gp_Pnt& start, gp_Pnt& end) const {
  // Failure is remembered as 0 too, so a shape that is no edge is tested once; start and end are
  // then left untouched.
  if (endsKnown_ < 0)
    endsKnown_ = !shape_.IsNull() && shape_.ShapeType() == TopAbs_EDGE &&
                         curves::endPoints(TopoDS::Edge(shape_), ends_[0], ends_[1])
                     ? 1
                     : 0;
  if (endsKnown_ == 0) return false;
  start = ends_[0];
  end = ends_[1];
  return true;
}

const Bnd_Box& Geometry::extents() const {
  if (const FaceData* face = wholeFace()) return face->extents();
  if (!extents_) {
    extents_.emplace();
    // The two flags keep triangulation and shape tolerances out of the box.
    if (!shape_.IsNull()) BRepBndLib::AddOptimal(shape_, *extents_, false, false);
  }
  return *extents_;
}

int Geometry::faceCount() const {
  return maps().faceCount();
}

int Geometry::edgeCount() const {
  return static_cast<int>(maps().edges().size());
}

const TopoDS_Face& Geometry::face(int index) const {
  return maps().face(index);
}

const TopoDS_Edge& Geometry::edge(int index) const {
  // Edge 1 is at slot 0.
  return maps().edges()[static_cast<std::size_t>(index - 1)];
}

const std::vector<int>& Geometry::facesOfEdge(int index) const {
  return maps().facesOfEdge(index);
}

curves::Kind Geometry::edgeKind(int index) const {
  return maps().edgeKind(index);
}

const Bnd_Box& Geometry::faceBox(int index) const {
  // Goes through boxes() because the index's own faceBox reads its array without building it.
  return boxes().faceBox(index);
}

const Bnd_Box& Geometry::edgeBox(int index) const {
  return boxes().edgeBox(index);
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
