#include "emulator/view/click_point.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/curve_geometry.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "emulator/picking/point_text.h"
#include "emulator/picking/scene_walk.h"
#include "emulator/view/view_scene.h"
#include "host/dbobject.h"

namespace nbemu {

namespace {

std::optional<gp_Pnt> ontoFace(const TopoDS_Face& face, const gp_Pnt& point) {
  TopLoc_Location location;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  if (surface.IsNull()) return std::nullopt;
  const gp_Trsf trsf = location.Transformation();
  GeomAPI_ProjectPointOnSurf projection(point.Transformed(trsf.Inverted()), surface);
  if (projection.NbPoints() == 0) return std::nullopt;
  return projection.NearestPoint().Transformed(trsf);
}

}  // namespace

std::optional<std::string> clickedPointText(Session& session, const PageInput& click) {
  for (double c : click.point)
    if (!std::isfinite(c)) return std::nullopt;
  std::optional<std::string> text;
  forEachSceneLeaf(session.database(), [&](const SceneLeaf& leaf) {
    if (text) return;
    ViewEntity probe;
    probe.stack.push_back(leaf.id);
    probe.stack.insert(probe.stack.end(), leaf.containers.begin(), leaf.containers.end());
    if (probe.key() != click.key) return;
    const Geometry* g = nbemu::geometryOf(*leaf.entity);
    if (!g || g->isEmpty()) return;
    AcGeMatrix3d toLocal;
    if (!leaf.toWorld.inverse(toLocal, 1e-12)) return;
    const gp_Pnt local =
        occt::toGp(toLocal * AcGePoint3d(click.point[0], click.point[1], click.point[2]));
    try {
      std::optional<gp_Pnt> on;
      if (click.onEdge && click.index >= 1 && click.index <= g->edgeCount()) {
        gp_Pnt closest;
        if (curves::closestPoint(g->edge(click.index), local, false, closest)) on = closest;
      } else if (!click.onEdge && click.index >= 1 && click.index <= g->faceCount()) {
        on = ontoFace(g->face(click.index), local);
      }
      if (!on) return;
      const AcGePoint3d world = leaf.toWorld * occt::toAcGe(*on);
      text = formatPointText(session.ucs().fromWorld(world));
    } catch (const Standard_Failure&) {
    }
  });
  return text;
}

}  // namespace nbemu
