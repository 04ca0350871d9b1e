#include "emulator/view/face_points.h"

#include <BRepAdaptor_Curve.hxx>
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
#include "emulator/view/face_candidates.h"
#include "host/dbobject.h"

namespace nbemu {

namespace {

// Tries at most this many points of a face before giving up.
constexpr std::size_t kTriesPerFace = 48;
constexpr std::size_t kFirstTries = 4;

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
  // A few first: the first point nearly always hits, and finding many
  // costs on a face of many loops.
  std::size_t tried = 0;
  for (std::size_t most : {kFirstTries, kTriesPerFace}) {
    const std::vector<gp_Pnt> points = faceCandidates(*g, face, most);
    for (; tried < points.size(); ++tried)
      if (auto text = hitting(session, leaf, points[tried], face)) return text;
    if (points.size() < most) break;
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
