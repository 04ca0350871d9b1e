// What lies under a point on an entity, end points near it, and the
// kernel's validity check. Every face and edge keeps a bounding box in a
// search index, and every face its classifier, so a pick measures distances
// only to the few subentities near the point and builds nothing again.
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <gp_Pnt2d.hxx>

#include "emulator/db/object_access.h"
#include "emulator/modeler/curve_geometry.h"
#include "emulator/modeler/face_data.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/occt_convert.h"
#include "host/dbbrep.h"

namespace nbemu::modeler {

namespace {
// The distance from point to face when its foot on the surface lies inside
// the face; nothing otherwise (the nearest point is then on an edge).
std::optional<double> distanceInside(const FaceData& data, const gp_Pnt& point, double aperture) {
  const TopoDS_Face& face = data.face();
  TopLoc_Location location;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  if (surface.IsNull()) return std::nullopt;
  const gp_Pnt local = point.Transformed(location.Transformation().Inverted());
  GeomAPI_ProjectPointOnSurf projection(local, surface);
  std::optional<double> best;
  for (int i = 1; i <= projection.NbPoints(); ++i) {
    const double distance = projection.Distance(i);
    if (distance > aperture || (best && distance >= *best)) continue;
    double u = 0, v = 0;
    projection.Parameters(i, u, v);
    const TopAbs_State state = data.classify(u, v);
    if (state == TopAbs_IN || state == TopAbs_ON) best = distance;
  }
  return best;
}
}  // namespace

std::optional<PickHit> pickOnEntity(const AcDbEntity& entity, const AcGePoint3d& at,
                                    double aperture, bool wireframe, bool edgesOnly) {
  const Geometry* g = nbemu::geometryOf(entity);
  if (!g || g->isEmpty() || !(aperture >= 0)) return std::nullopt;
  try {
    const gp_Pnt point = occt::toGp(at);
    const int faces = g->faceCount();
    std::optional<PickHit> hit;
    for (int j : g->edgesNear(point, aperture)) {
      gp_Pnt closest;
      if (!curves::closestPoint(g->edge(j), point, false, closest)) continue;
      const double distance = point.Distance(closest);
      if (distance <= aperture && (!hit || distance < hit->distance))
        hit = PickHit{faces + j, true, distance};
    }
    if (hit || edgesOnly) return hit;
    int face = 0;
    for (int i : g->facesNear(point, aperture)) {
      const std::optional<double> distance = distanceInside(*g->faceData(i), point, aperture);
      if (distance && (!hit || *distance < hit->distance)) {
        hit = PickHit{i, false, *distance};
        face = i;
      }
    }
    if (hit && wireframe) {
      // Wireframe shows no face: inside a curved face lie its isolines.
      if (g->faceData(face)->planar()) return std::nullopt;
      hit->marker = 0;
    }
    return hit;
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
}

std::optional<PickBox> pickableBox(const AcDbEntity& entity) {
  const Geometry* g = nbemu::geometryOf(entity);
  if (!g || g->isEmpty()) return std::nullopt;
  Bnd_Box box;
  for (int i = 1; i <= g->faceCount(); ++i) box.Add(g->faceBox(i));
  for (int j = 1; j <= g->edgeCount(); ++j) box.Add(g->edgeBox(j));
  if (box.IsVoid()) return std::nullopt;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return PickBox{AcGePoint3d(x0, y0, z0), AcGePoint3d(x1, y1, z1)};
}

std::optional<AcGePoint3d> nearestEndPoint(const AcDbEntity& entity, const AcGePoint3d& at,
                                           double aperture) {
  const Geometry* g = nbemu::geometryOf(entity);
  if (!g || g->isEmpty() || !(aperture >= 0)) return std::nullopt;
  try {
    const gp_Pnt point = occt::toGp(at);
    std::optional<gp_Pnt> best;
    double bestDistance = aperture;
    for (int j : g->edgesNear(point, aperture)) {
      gp_Pnt ends[2];
      if (!curves::endPoints(g->edge(j), ends[0], ends[1])) continue;
      for (const gp_Pnt& end : ends) {
        const double distance = point.Distance(end);
        if (distance <= bestDistance) {
          best = end;
          bestDistance = distance;
        }
      }
    }
    if (!best) return std::nullopt;
    return occt::toAcGe(*best);
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
}

void prepareForQueries(const AcDbEntity& entity) {
  const Geometry* g = geometryOf(entity);
  if (!g || g->isEmpty() || !AcDb3dSolid::cast(&entity)) return;
  try {
    g->prepare();
  } catch (const Standard_Failure&) {
    // the first query builds what it can, and says so
  }
}

bool isValidShape(const AcDbEntity& entity) {
  const Geometry* g = nbemu::geometryOf(entity);
  if (!g || g->isEmpty()) return false;
  try {
    return BRepCheck_Analyzer(g->shape()).IsValid();
  } catch (const Standard_Failure&) {
    return false;
  }
}

}  // namespace nbemu::modeler
