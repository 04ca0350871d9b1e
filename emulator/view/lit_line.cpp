#include "emulator/view/lit_line.h"

#include <cstdio>

#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/picking/scene_walk.h"
#include "emulator/view/face_points.h"
#include "emulator/view/shape_mesh.h"
#include "emulator/view/view_scene.h"
#include "host/dbobject.h"

namespace nbemu {

namespace {

std::string entityName(AcDbObjectId id) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(id.handle()));
  return std::string("<Entity name: ") + hex + ">";
}

}  // namespace

std::string litLine(Session& session) {
  // Nothing lit needs no walk of the drawing: every call that highlights
  // and unhighlights again asks this at its end.
  if (session.display().highlights().empty()) return "[lit] nothing";
  const ViewScene lit = collectHighlights(session);
  std::string line;
  for (const ViewEntity& e : lit.entities) {
    SceneLeaf leaf;
    const bool drawn = findLeaf(session, e.stack, leaf);
    const Geometry* g = drawn ? nbemu::geometryOf(*leaf.entity) : nullptr;
    auto item = [&](const std::string& what) {
      line += (line.empty() ? "" : "; ") + entityName(e.id) + " " + what;
    };
    if (e.wholeLit) item(e.type);
    for (int f : e.litFaces) {
      std::string what = "face " + std::to_string(f);
      if (g && f >= 1 && f <= g->faceCount()) what += " " + surfaceKind(g->face(f));
      if (drawn)
        if (auto at = facePointText(session, leaf, f)) what += " at " + *at;
      item(what);
    }
    for (int j : e.litEdges) {
      std::string what = "edge " + std::to_string(j);
      if (g && j >= 1 && j <= g->edgeCount()) what += " " + curveKind(g->edge(j));
      if (drawn)
        if (auto at = edgePointText(session, leaf, j)) what += " at " + *at;
      item(what);
    }
  }
  return "[lit] " + (line.empty() ? std::string("nothing") : line);
}

}  // namespace nbemu
