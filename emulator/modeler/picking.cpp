// What lies under a point on an entity, end points near it, and the
// kernel's validity check. Every face and edge keeps a bounding box, so a
// pick measures distances only to the few subentities near the point.
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <gp_Pnt2d.hxx>

#include "emulator/db/object_access.h"
#include "emulator/modeler/curve_geometry.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/occt_convert.h"
#include "emulator/modeler/subentity_factory.h"

namespace nbemu::modeler {

namespace {
bool near(const Bnd_Box& box, const gp_Pnt& point, double aperture) {
  if (box.IsVoid()) return false;
  Bnd_Box grown = box;
  grown.Enlarge(aperture);
  return !grown.IsOut(point);
}

// The distance from point to face when its foot on the surface lies inside
// the face; nothing otherwise (the nearest point is then on an edge).
std::optional<double> distanceInside(const TopoDS_Face& face, const gp_Pnt& point,
                                     double aperture) {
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
    BRepClass_FaceClassifier classifier(face, gp_Pnt2d(u, v), BRep_Tool::Tolerance(face));
    if (classifier.State() == TopAbs_IN || classifier.State() == TopAbs_ON) best = distance;
  }
  return best;
}
}  // namespace

std::optional<PickHit> pickOnEntity(const AcDbEntity& entity, const AcGePoint3d& at,
                                    double aperture, bool wireframe) {
  const Geometry* g = nbemu::geometryOf(entity);
  if (!g || g->isEmpty() || !(aperture >= 0)) return std::nullopt;
  try {
    const gp_Pnt point = occt::toGp(at);
    const int faces = g->faceCount();
    std::optional<PickHit> hit;
    for (int j = 1; j <= g->edgeCount(); ++j) {
      if (!near(g->edgeBox(j), point, aperture)) continue;
      gp_Pnt closest;
      if (!curves::closestPoint(g->edge(j), point, false, closest)) continue;
      const double distance = point.Distance(closest);
      if (distance <= aperture && (!hit || distance < hit->distance))
        hit = PickHit{faces + j, true, distance};
    }
    if (hit) return hit;
    int face = 0;
    for (int i = 1; i <= faces; ++i) {
      if (!near(g->faceBox(i), point, aperture)) continue;
      const std::optional<double> distance = distanceInside(g->face(i), point, aperture);
      if (distance && (!hit || *distance < hit->distance)) {
        hit = PickHit{i, false, *distance};
        face = i;
      }
    }
    if (hit && wireframe) {
      // Wireframe shows no face: inside a curved face lie its isolines.
      if (isPlanar(g->face(face))) return std::nullopt;
      hit->marker = 0;
    }
    return hit;
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
}

std::optional<AcGePoint3d> nearestEndPoint(const AcDbEntity& entity, const AcGePoint3d& at,
                                           double aperture) {
  const Geometry* g = nbemu::geometryOf(entity);
  if (!g || g->isEmpty() || !(aperture >= 0)) return std::nullopt;
  try {
    const gp_Pnt point = occt::toGp(at);
    std::optional<gp_Pnt> best;
    double bestDistance = aperture;
    for (int j = 1; j <= g->edgeCount(); ++j) {
      if (!near(g->edgeBox(j), point, aperture)) continue;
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
