#include "emulator/view/face_points.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "emulator/picking/point_text.h"
#include "emulator/picking/scene_pick.h"
#include "emulator/picking/scene_walk.h"
#include "emulator/view/shape_mesh.h"
#include "host/dbobject.h"

namespace nbemu {

namespace {

// Tries at most this many triangles of a face before giving up.
constexpr std::size_t kTriesPerFace = 48;

bool sameLeaf(const ScenePick& pick, const SceneLeaf& leaf) {
  return pick.innermost == leaf.id && pick.containers == leaf.containers;
}

// The short text of a world point, when a pick there meets marker of leaf.
std::optional<std::string> hitting(Session& session, const SceneLeaf& leaf, const gp_Pnt& local,
                                   int marker) {
  const AcGePoint3d world = leaf.toWorld * occt::toAcGe(local);
  const std::string text = shortPointText(session.ucs().fromWorld(world));
  std::optional<AcGePoint3d> typed = parsePointText(text);
  if (!typed) return std::nullopt;
  std::optional<ScenePick> pick = pickScene(session, session.ucs().toWorld(*typed));
  if (!pick || !sameLeaf(*pick, leaf) || pick->marker != marker) return std::nullopt;
  return text;
}

}  // namespace

std::string shortNumber(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", value);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

std::string shortPointText(const AcGePoint3d& p) {
  return shortNumber(p.x) + "," + shortNumber(p.y) + "," + shortNumber(p.z);
}

std::optional<std::string> facePointText(Session& session, const SceneLeaf& leaf, int face) {
  const Geometry* g = nbemu::geometryOf(*leaf.entity);
  if (!g || face < 1 || face > g->faceCount()) return std::nullopt;
  std::shared_ptr<const ShapeMesh> mesh = meshOf(*g);
  const MeshFace& info = mesh->faces[static_cast<std::size_t>(face - 1)];
  const auto& p = mesh->positions;
  const auto& t = mesh->triangles;
  auto vertex = [&](std::size_t i) { return gp_Pnt(p[3 * i], p[3 * i + 1], p[3 * i + 2]); };
  // The biggest triangles first: their middles lie farthest from the edges.
  std::vector<std::pair<double, gp_Pnt>> centres;
  for (std::size_t k = info.first; k < std::size_t{info.first} + info.count; ++k) {
    const gp_Pnt a = vertex(t[3 * k]), b = vertex(t[3 * k + 1]), c = vertex(t[3 * k + 2]);
    const double area = gp_Vec(a, b).Crossed(gp_Vec(a, c)).Magnitude();
    centres.emplace_back(area, gp_Pnt((a.XYZ() + b.XYZ() + c.XYZ()) / 3));
  }
  std::sort(centres.begin(), centres.end(),
            [](const auto& x, const auto& y) { return x.first > y.first; });
  try {
    TopLoc_Location location;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(g->face(face), location);
    if (surface.IsNull()) return std::nullopt;
    const gp_Trsf trsf = location.Transformation();
    for (std::size_t i = 0; i < centres.size() && i < kTriesPerFace; ++i) {
      GeomAPI_ProjectPointOnSurf onto(centres[i].second.Transformed(trsf.Inverted()), surface);
      if (onto.NbPoints() == 0) continue;
      if (auto text = hitting(session, leaf, onto.NearestPoint().Transformed(trsf), face))
        return text;
    }
  } catch (const Standard_Failure&) {
  }
  return std::nullopt;
}

std::optional<std::string> edgePointText(Session& session, const SceneLeaf& leaf, int edge) {
  const Geometry* g = nbemu::geometryOf(*leaf.entity);
  if (!g || edge < 1 || edge > g->edgeCount()) return std::nullopt;
  try {
    BRepAdaptor_Curve curve(g->edge(edge));
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    for (double at : {0.5, 0.37, 0.63, 0.25, 0.75}) {
      if (auto text = hitting(session, leaf, curve.Value(first + at * (last - first)),
                              g->faceCount() + edge))
        return text;
    }
  } catch (const Standard_Failure&) {
  }
  return std::nullopt;
}

bool findLeaf(Session& session, const std::vector<AcDbObjectId>& stack, SceneLeaf& found) {
  bool seen = false;
  forEachSceneLeaf(session.database(), [&](const SceneLeaf& leaf) {
    if (seen || stack.empty() || leaf.id != stack.front() ||
        leaf.containers.size() + 1 != stack.size())
      return;
    if (!std::equal(leaf.containers.begin(), leaf.containers.end(), stack.begin() + 1)) return;
    found = leaf;
    seen = true;
  });
  return seen;
}

}  // namespace nbemu
