#include "tests/placement/placement_fixture.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "emulator/lisp/printer.h"

namespace placementtest {

// ---- The placement list ---------------------------------------------------------------

namespace {

std::optional<AcGePoint3d> pointOf(const lisp::Value& v) {
  auto xyz = v.listElements();
  if (!xyz || xyz->size() != 3) return std::nullopt;
  for (const lisp::Value& n : *xyz)
    if (!n.isNumber()) return std::nullopt;
  return AcGePoint3d((*xyz)[0].asNumber(), (*xyz)[1].asNumber(), (*xyz)[2].asNumber());
}

AcDbObjectId idOf(const lisp::Value& v) {
  if (!v.isEname()) return AcDbObjectId::kNull;
  const auto e = v.ename();
  const ads_name name = {e[0], e[1]};
  AcDbObjectId id;
  acdbGetObjectId(id, name);
  return id;
}

}  // namespace

std::optional<Placement> placementOf(const lisp::Value& value) {
  auto items = value.listElements();
  if (!items || items->size() < 18) return std::nullopt;
  const std::vector<lisp::Value>& v = *items;
  Placement p;
  p.items = v.size();
  std::optional<AcGePoint3d> pts[8] = {pointOf(v[0]),  pointOf(v[1]),  pointOf(v[2]),
                                       pointOf(v[3]),  pointOf(v[11]), pointOf(v[12]),
                                       pointOf(v[13]), pointOf(v[14])};
  for (const auto& pt : pts)
    if (!pt) return std::nullopt;
  p.origin = *pts[0];
  p.normal = *pts[1] - AcGePoint3d::kOrigin;
  p.xAxis = *pts[2] - AcGePoint3d::kOrigin;
  p.yAxis = *pts[3] - AcGePoint3d::kOrigin;
  for (int i = 0; i < 4; ++i) p.edgePoints[i] = *pts[4 + i];
  p.diagonal = v[4].asNumber();
  p.wall = v[5].asNumber();
  p.solid = idOf(v[6]);
  p.edgeMode = static_cast<int>(v[7].asNumber());
  p.radius = v[8].asNumber();
  p.startAngle = v[9].asNumber();
  p.endAngle = v[10].asNumber();
  p.offset1 = v[15].asNumber();
  p.offset2 = v[16].asNumber();
  p.faceIndex = static_cast<int>(v[17].asNumber());
  if (v.size() > 18) {
    auto names = v[18].listElements();
    if (!names) return std::nullopt;
    for (const lisp::Value& n : *names) p.containers.push_back(idOf(n));
  }
  return p;
}

// ---- Reading the drawing -------------------------------------------------------------

OwnedEntity subentity(HostSession& host, AcDbObjectId solid, AcDb::SubentType type, int index) {
  const AcDbEntity* entity = host.session().database().peekEntity(solid);
  if (!entity) return nullptr;
  return OwnedEntity(entity->subentPtr(AcDbFullSubentPath(solid, type, index)));
}

Edge edgeThrough(HostSession& host, AcDbObjectId solid, const AcGePoint3d& point) {
  for (int e = 1;; ++e) {
    OwnedEntity edge = subentity(host, solid, AcDb::kEdgeSubentType, e);
    if (!edge) return Edge{};
    const AcDbCurve* curve = AcDbCurve::cast(edge.get());
    AcGePoint3d closest;
    if (curve && curve->getClosestPointTo(point, closest) == Acad::eOk &&
        closest.distanceTo(point) < 1e-9) {
      Edge found{e, {}, {}};
      curve->getStartPoint(found.start);
      curve->getEndPoint(found.end);
      return found;
    }
  }
}

int faceAt(HostSession& host, AcDbObjectId solid, const AcGePoint3d& point,
           const AcGeVector3d& normal) {
  for (int f = 1;; ++f) {
    OwnedEntity face = subentity(host, solid, AcDb::kFaceSubentType, f);
    if (!face) return 0;
    const AcDbRegion* region = AcDbRegion::cast(face.get());
    if (!region) continue;
    AcGePlane plane;
    region->getPlane(plane);
    AcGeVector3d n;
    region->getNormal(n);
    if (plane.isOn(point, AcGeTol()) && n.isEqualTo(normal, AcGeTol())) return f;
  }
}

namespace {
template <typename T>
std::string text(const T& p) {
  std::ostringstream out;
  out.precision(17);
  out << "(" << p.x << " " << p.y << " " << p.z << ")";
  return out.str();
}
}  // namespace

::testing::AssertionResult near(const AcGePoint3d& actual, const AcGePoint3d& expected,
                                double tol) {
  if (actual.distanceTo(expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << text(actual) << ", expected " << text(expected);
}

::testing::AssertionResult near(const AcGeVector3d& actual, const AcGeVector3d& expected,
                                double tol) {
  if ((actual - expected).length() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << text(actual) << ", expected " << text(expected);
}

// ---- The fixture -------------------------------------------------------------------------

lisp::Value PlacementTest::place(std::vector<Answer> answers, const std::string& arguments) {
  Terminal terminal(host.session(), std::move(answers));
  lisp::Value value =
      host.eval("(nb_arx_select_placement" + (arguments.empty() ? "" : " " + arguments) + ")");
  moments = terminal.moments();
  unusedAnswers = terminal.unused();
  return value;
}

std::optional<Placement> PlacementTest::placed(std::vector<Answer> answers,
                                               const std::string& arguments) {
  return placementOf(place(std::move(answers), arguments));
}

void PlacementTest::name(const std::string& variable, AcDbObjectId id) {
  host.session().lisp().setVariable(variable, nbtest::nameValue(host, id));
}

int PlacementTest::occurrences(const std::string& text) {
  const std::string& all = host.printed();
  int count = 0;
  for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
    ++count;
  return count;
}

std::vector<int> PlacementTest::litEdgesAt(const std::string& prompt) {
  for (auto it = moments.rbegin(); it != moments.rend(); ++it) {
    if (it->prompt.find(prompt) == std::string::npos) continue;
    std::vector<int> edges;
    for (const nbemu::Highlight& h : it->highlights)
      edges.push_back(h.path.subentId().type() == AcDb::kEdgeSubentType
                          ? static_cast<int>(h.path.subentId().index())
                          : -1);
    return edges;
  }
  ADD_FAILURE() << "no prompt " << prompt;
  return {};
}

}  // namespace placementtest
