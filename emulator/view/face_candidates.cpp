#include "emulator/view/face_candidates.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "emulator/modeler/face_data.h"
#include "emulator/modeler/geometry.h"
#include "emulator/view/shape_cache.h"
#include "emulator/view/shape_mesh.h"

namespace nbemu {

namespace {

int edgesOf(const TopoDS_Face& face, int enough) {
  int count = 0;
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More() && count < enough; e.Next()) ++count;
  return count;
}

// The middles of the biggest triangles, put onto the surface.
std::vector<gp_Pnt> triangleMiddles(const Geometry& geometry, int index, std::size_t most) {
  const std::vector<float> corners = faceTriangles(geometry, index);
  auto corner = [&](std::size_t i) {
    return gp_Pnt(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  };
  std::vector<std::pair<double, gp_Pnt>> centres;
  for (std::size_t k = 0; k + 2 < corners.size() / 3; k += 3) {
    const gp_Pnt a = corner(k), b = corner(k + 1), c = corner(k + 2);
    const double area = gp_Vec(a, b).Crossed(gp_Vec(a, c)).Magnitude();
    centres.emplace_back(area, gp_Pnt((a.XYZ() + b.XYZ() + c.XYZ()) / 3));
  }
  std::sort(centres.begin(), centres.end(),
            [](const auto& x, const auto& y) { return x.first > y.first; });
  std::vector<gp_Pnt> points;
  TopLoc_Location location;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(geometry.face(index), location);
  if (surface.IsNull()) return points;
  const gp_Trsf trsf = location.Transformation();
  for (std::size_t i = 0; i < centres.size() && points.size() < most; ++i) {
    GeomAPI_ProjectPointOnSurf onto(centres[i].second.Transformed(trsf.Inverted()), surface);
    if (onto.NbPoints() > 0) points.push_back(onto.NearestPoint().Transformed(trsf));
  }
  return points;
}

// Grids of 1, 2 x 2, 4 x 4, ... cells over the face's parameter box, the
// middle of each cell once (no middle of a finer grid is one of a coarser),
// kept where the classifier says inside.
std::vector<gp_Pnt> gridPoints(const Geometry& geometry, int index, std::size_t most) {
  std::vector<gp_Pnt> points;
  const FaceData* data = geometry.faceData(index).get();
  if (!data) return points;
  const TopoDS_Face& face = geometry.face(index);
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  const BRepAdaptor_Surface surface(face);
  constexpr int kFinestGrid = 64;
  for (int n = 1; n <= kFinestGrid && points.size() < most; n *= 2)
    for (int j = 0; j < n && points.size() < most; ++j)
      for (int i = 0; i < n && points.size() < most; ++i) {
        const double u = u0 + (u1 - u0) * (i + 0.5) / n, v = v0 + (v1 - v0) * (j + 0.5) / n;
        if (data->classify(u, v) == TopAbs_IN) points.push_back(surface.Value(u, v));
      }
  return points;
}

std::vector<gp_Pnt> findCandidates(const Geometry& geometry, int index, std::size_t most) {
  try {
    const TopoDS_Face& face = geometry.face(index);
    if (edgesOf(face, kMostEdgesMeshed + 1) <= kMostEdgesMeshed)
      return triangleMiddles(geometry, index, most);
    return gridPoints(geometry, index, most);
  } catch (const Standard_Failure&) {
    return {};
  }
}

// The points found for each face of a shape, each face's when first asked,
// with how many were asked for.
struct FoundPoints {
  std::size_t asked = 0;
  std::vector<gp_Pnt> points;
};
struct ShapeCandidates {
  std::mutex mutex;
  std::vector<std::optional<FoundPoints>> byFace;
};

}  // namespace

std::vector<gp_Pnt> faceCandidates(const Geometry& geometry, int index, std::size_t most) {
  static ShapeCache<std::shared_ptr<ShapeCandidates>> cache;
  std::shared_ptr<ShapeCandidates> kept =
      cache.get(geometry.shape(), [] { return std::make_shared<ShapeCandidates>(); });
  std::lock_guard<std::mutex> lock(kept->mutex);
  if (kept->byFace.size() < static_cast<std::size_t>(geometry.faceCount()))
    kept->byFace.resize(static_cast<std::size_t>(geometry.faceCount()));
  std::optional<FoundPoints>& found = kept->byFace[static_cast<std::size_t>(index - 1)];
  if (!found || found->asked < most)
    found = FoundPoints{most, findCandidates(geometry, index, most)};
  std::vector<gp_Pnt> first(found->points);
  if (first.size() > most) first.resize(most);
  return first;
}

}  // namespace nbemu
