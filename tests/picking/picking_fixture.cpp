#include "tests/picking/picking_fixture.h"

#include <sstream>

#include "emulator/core/session.h"
#include "host/ads.h"
#include "tests/support/run_nbhost.h"

namespace pickingtest {

// ---- Planes and points ----------------------------------------------------------------

Frame frameOf(const AcDbRegion& region) {
  AcGePlane plane;
  region.getPlane(plane);
  Frame frame;
  plane.getCoordSystem(frame.origin, frame.xAxis, frame.yAxis);
  return frame;
}

std::vector<AcGePoint3d> framePoints(const Frame& f) {
  return {f.origin, AcGePoint3d(f.xAxis.x, f.xAxis.y, f.xAxis.z),
          AcGePoint3d(f.yAxis.x, f.yAxis.y, f.yAxis.z), f.origin + f.xAxis, f.origin + f.yAxis};
}

std::vector<AcGePoint3d> pointsOf(const lisp::Value& value) {
  std::vector<AcGePoint3d> points;
  auto items = value.listElements();
  if (!items) return points;
  for (const lisp::Value& item : *items) {
    auto xyz = item.listElements();
    if (!xyz || xyz->size() != 3) return {};
    points.emplace_back((*xyz)[0].asNumber(), (*xyz)[1].asNumber(), (*xyz)[2].asNumber());
  }
  return points;
}

::testing::AssertionResult samePoints(const std::vector<AcGePoint3d>& actual,
                                      const std::vector<AcGePoint3d>& expected, double tol) {
  auto text = [](const std::vector<AcGePoint3d>& points) {
    std::ostringstream out;
    for (const AcGePoint3d& p : points) out << "(" << p.x << " " << p.y << " " << p.z << ")";
    return out.str();
  };
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i)
    same = actual[i].distanceTo(expected[i]) <= tol;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << text(actual) << ", expected " << text(expected);
}

// ---- Reading the drawing -------------------------------------------------------------

OwnedEntity subentity(HostSession& host, AcDbObjectId id, AcDb::SubentType type, int index) {
  const AcDbEntity* entity = host.session().database().peekEntity(id);
  if (!entity) return nullptr;
  return OwnedEntity(entity->subentPtr(AcDbFullSubentPath(id, type, index)));
}

int subentityCount(const AcDbEntity& entity, AcDb::SubentType type) {
  int count = 0;
  while (OwnedEntity(entity.subentPtr(AcDbFullSubentPath(type, count + 1)))) ++count;
  return count;
}

namespace {
bool sameEdge(const AcDbCurve& a, const AcDbCurve& b, const AcGePoint3d& point) {
  AcGePoint3d a0, a1, b0, b1, closest;
  a.getStartPoint(a0);
  a.getEndPoint(a1);
  b.getStartPoint(b0);
  b.getEndPoint(b1);
  // Shared models carry their own tolerance: a micrometre is close enough.
  AcGeTol tol;
  tol.setEqualPoint(1e-6);
  bool ends = (a0.isEqualTo(b0, tol) && a1.isEqualTo(b1, tol)) ||
              (a0.isEqualTo(b1, tol) && a1.isEqualTo(b0, tol));
  return ends && b.getClosestPointTo(point, closest) == Acad::eOk &&
         closest.distanceTo(point) < 1e-6;
}
}  // namespace

std::vector<int> facesWithEdge(HostSession& host, AcDbObjectId solid, const AcDbCurve& edge,
                               const AcGePoint3d& point) {
  std::vector<int> faces;
  for (int f = 1;; ++f) {
    OwnedEntity face = subentity(host, solid, AcDb::kFaceSubentType, f);
    if (!face) break;
    for (int e = 1;; ++e) {
      OwnedEntity boundary(face->subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, e)));
      if (!boundary) break;
      const AcDbCurve* curve = AcDbCurve::cast(boundary.get());
      if (curve && sameEdge(edge, *curve, point)) {
        faces.push_back(f);
        break;
      }
    }
  }
  return faces;
}

int edgeThrough(HostSession& host, AcDbObjectId solid, const AcGePoint3d& point) {
  for (int e = 1;; ++e) {
    OwnedEntity edge = subentity(host, solid, AcDb::kEdgeSubentType, e);
    if (!edge) return 0;
    AcGePoint3d closest;
    const AcDbCurve* curve = AcDbCurve::cast(edge.get());
    if (curve && curve->getClosestPointTo(point, closest) == Acad::eOk &&
        closest.distanceTo(point) < 1e-9)
      return e;
  }
}

int firstLongLine(HostSession& host, AcDbObjectId solid, double minLength) {
  for (int e = 1;; ++e) {
    OwnedEntity edge = subentity(host, solid, AcDb::kEdgeSubentType, e);
    if (!edge) return 0;
    if (const AcDbLine* line = AcDbLine::cast(edge.get()))
      if (line->startPoint().distanceTo(line->endPoint()) >= minLength) return e;
  }
}

AcGePoint3d middle(const AcDbLine& line) {
  return line.startPoint() + (line.endPoint() - line.startPoint()) * 0.5;
}

int markerAt(HostSession& host, const AcGePoint3d& point) {
  int marker = 0;
  host.session().applications().callDirect([&] {
    ads_point p = {point.x, point.y, point.z};
    ads_name selection;
    if (ads_ssget(":S", p, nullptr, nullptr, selection) != RTNORM) return;
    resbuf* details = nullptr;
    if (ads_ssnamex(selection, 0, &details) == RTNORM && details && details->rbnext &&
        details->rbnext->rbnext && details->rbnext->rbnext->rbnext)
      marker = details->rbnext->rbnext->rbnext->resval.rint;
    ads_relrb(details);
    ads_ssfree(selection);
  });
  return marker;
}

AcDbObjectId idOf(const lisp::Value& name) {
  ads_name n = {name.ename()[0], name.ename()[1]};
  AcDbObjectId id;
  acdbGetObjectId(id, n);
  return id;
}

// ---- The fixture ------------------------------------------------------------------------

void PickingTest::name(const std::string& variable, AcDbObjectId id) {
  host.session().lisp().setVariable(variable, nbtest::nameValue(host, id));
}

AcDbObjectId PickingTest::importModel(const std::string& file) {
  host.eval("(command \"_.IMPORT\" \"" + nbtest::modelPath(file) + "\")");
  AcDbObjectId solid = host.session().database().lastEntity();
  EXPECT_EQ(nbtest::typeName(host, solid), "3DSOLID") << host.printed();
  return solid;
}

int PickingTest::occurrences(const std::string& text) {
  const std::string& all = host.printed();
  int count = 0;
  for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
    ++count;
  return count;
}

}  // namespace pickingtest
