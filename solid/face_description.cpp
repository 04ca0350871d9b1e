#include "solid/face_description.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "frame/drawing_helpers.h"
#include "frame/read_open.h"
#include "host/ads.h"
#include "host/dbcurves.h"
#include "solid/cone_surface_reader.h"
#include "solid/distinct_points.h"
#include "solid/result_chain.h"
#include "solid/sat_export.h"
#include "solid/sat_file_lock.h"

namespace nb {

namespace {

// Each edge of entity in index order, as the temporary entity the host
// makes for it (deleted after use), until the first index without one.
template <class Visit>
void forEachEdge(const AcDbEntity& entity, Visit visit) {
  for (int index = 1;; ++index) {
    OwnedEntity edge(entity.subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, index)));
    if (!edge) return;
    if (!visit(*edge)) return;
  }
}

// A coordinate as "%f" writes it (six decimals, correctly rounded), read
// back; the locale-free conversions give the same text and value.
double roundedToSixDecimals(double value) {
  if (!std::isfinite(value)) return value;
  char text[512];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  double rounded = value;
  std::from_chars(text, written.ptr, rounded);
  return rounded;
}

int addPlane(ResultChain& chain, const AcDbRegion& region) {
  AcGePlane plane;
  region.getPlane(plane);  // a region without a plane reports the default plane
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis;
  plane.getCoordSystem(origin, xAxis, yAxis);
  const AcGeVector3d normal = plane.normal();
  return chain.addListBegin() && chain.addString("plane_surface") && chain.addListBegin() &&
         chain.addReal(origin.x) && chain.addReal(origin.y) && chain.addReal(origin.z) &&
         chain.addReal(normal.x) && chain.addReal(normal.y) && chain.addReal(normal.z) &&
         chain.addListEnd() && chain.addListEnd();
}

}  // namespace

resbuf* collectEdgePoints(const AcDbEntity& entity) {
  std::vector<AcGePoint3d> met;
  forEachEdge(entity, [&](const AcDbEntity& edge) {
    if (const AcDbCurve* curve = AcDbCurve::cast(&edge)) {
      AcGePoint3d point;
      if (curve->getStartPoint(point) == Acad::eOk) met.push_back(point);
      if (curve->getEndPoint(point) == Acad::eOk) met.push_back(point);
    }
    return true;
  });
  const std::vector<AcGePoint3d> kept = distinctPoints(met);
  ResultChain chain;
  if (!chain.addListBegin() || !chain.addString("point")) return nullptr;
  for (const AcGePoint3d& point : kept) {
    const ads_point rounded = {roundedToSixDecimals(point.x), roundedToSixDecimals(point.y),
                               roundedToSixDecimals(point.z)};
    if (!chain.addPoint(rounded)) return nullptr;
  }
  if (!chain.addListEnd()) return nullptr;
  return chain.release();
}

resbuf* collectStraightEdges(const AcDbEntity& entity) {
  ResultChain chain;
  if (!chain.addListBegin() || !chain.addString("straight_curve")) return nullptr;
  bool ok = true;
  forEachEdge(entity, [&](const AcDbEntity& edge) {
    const AcDbLine* line = AcDbLine::cast(&edge);
    if (!line) return true;
    const AcGePoint3d s = line->startPoint(), e = line->endPoint();
    ok = chain.addListBegin() && chain.addReal(e.x) && chain.addReal(e.y) && chain.addReal(e.z) &&
         chain.addReal(s.x - e.x) && chain.addReal(s.y - e.y) && chain.addReal(s.z - e.z) &&
         chain.addListEnd();
    return ok;
  });
  if (!ok || !chain.addListEnd()) return nullptr;
  return chain.release();
}

resbuf* describeRegion(const AcDbRegion& region) {
  ResultChain chain;
  if (!chain.addString("REGION") || !chain.addListBegin()) return nullptr;
  resbuf* points = collectEdgePoints(region);
  if (!points) return nullptr;
  chain.appendChain(points);
  if (!addPlane(chain, region)) return nullptr;
  resbuf* straight = collectStraightEdges(region);
  if (!straight) return nullptr;
  chain.appendChain(straight);
  if (!chain.addListEnd()) return nullptr;
  return chain.release();
}

resbuf* describeBody(const AcDbBody& body, AcDbObjectId bodyId) {
  ResultChain chain;
  if (!chain.addString("BODY") || !chain.addListBegin()) return nullptr;
  resbuf* points = collectEdgePoints(body);
  if (!points) return nullptr;
  chain.appendChain(points);

  ads_name name;
  acdbGetAdsName(name, bodyId);
  char path[kSatPathSize];
  switch (satFilePath(path)) {
    case kSatPathDone:
      break;
    case kSatPathTooLong:
      ads_printf("\nARX: Install folder in nbkat is too long.");
      return nullptr;
    default:
      ads_printf("\nARX: Can't find LISP variable nbkat.");
      return nullptr;
  }
  resbuf* cones = nullptr;
  {
    SatFileLock lock(path);  // another session may share the install folder
    if (exportSat(name, path)) cones = readConeSurfaces(path);
  }
  if (!cones) return nullptr;
  chain.appendChain(cones);

  // The straight edges are read on an opening of its own.
  ReadOpen again(bodyId, "\nARX: Can't open entity for read.");
  if (!again.isOpen()) return nullptr;
  resbuf* straight = collectStraightEdges(*again.get());
  again.close();
  if (!straight) return nullptr;
  chain.appendChain(straight);
  if (!chain.addListEnd()) return nullptr;
  return chain.release();
}

resbuf* describeFace(const AcDbEntity& face, AcDbObjectId faceId, bool& isDescribable) {
  isDescribable = true;
  if (const AcDbRegion* region = AcDbRegion::cast(&face)) return describeRegion(*region);
  if (const AcDbBody* body = AcDbBody::cast(&face)) return describeBody(*body, faceId);
  isDescribable = false;
  return nullptr;
}

}  // namespace nb
