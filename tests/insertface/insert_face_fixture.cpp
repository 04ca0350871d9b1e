/*
 * Runs the insert-face LISP function in an emulated host session, turns its list into an Answer,
 * and measures the solid separately for comparison. call() queues the user's replies and evaluates
 * the expression; read() checks and unpacks the result. The measuring side walks the solid's
 * subentities: edgeMarker() finds an edge, planarFacesAtEdge() asks the host for the faces there,
 * and nextAnswersTo() turns a wanted normal into a number of steps for stepAndAccept().
 */
#include "tests/insertface/insert_face_fixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/dbbrep.h"
#include "host/dbcurves.h"

namespace insertface_test {

namespace lisp = nbemu::lisp;

std::string installFolder() {
  return std::string(NB_SOURCE_DIR) + "/examples/install/";
}

// nbkat is set in the session here, so it is in place before the first call().
InsertFaceHost::InsertFaceHost(nbtest::Build build) : host_(build) {
  host_.eval("(setq nbkat \"" + installFolder() + "\")");
}

lisp::Value InsertFaceHost::call(const std::string& args, const std::vector<std::string>& answers) {
  // The replies must be waiting before the evaluation starts, because eval() returns only with the
  // result. They are consumed in the order given.
  for (const std::string& a : answers) host_.session().input().queueLine(a);
  return host_.eval("(nb_arx_select_insert_face " + args + ")");
}

namespace {

// Returns false and leaves p alone unless the value is a list of exactly three elements.
bool readPoint(const lisp::Value& v, AcGePoint3d& p) {
  auto xyz = v.listElements();
  if (!xyz || xyz->size() != 3) return false;
  p.set((*xyz)[0].asNumber(), (*xyz)[1].asNumber(), (*xyz)[2].asNumber());
  return true;
}

bool readVector(const lisp::Value& v, AcGeVector3d& vec) {
  AcGePoint3d p;
  if (!readPoint(v, p)) return false;
  vec.set(p.x, p.y, p.z);
  return true;
}

AcDbObjectId idOf(const lisp::Value& v) {
  ads_name name{v.ename()[0], v.ename()[1]};
  AcDbObjectId id;
  acdbGetObjectId(id, name);
  return id;
}

// Copies what the tests compare out of the region, so the result stays valid after the region is
// freed. Edges are numbered from 1 and the first null ends the walk; edges that are not lines are
// skipped.
FaceInfo describe(const AcDbRegion& region, int index) {
  FaceInfo info;
  info.index = index;
  region.getNormal(info.normal);
  region.getPlane(info.plane);
  for (int e = 1;; ++e) {
    std::unique_ptr<AcDbEntity> edge(
        region.subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, e)));
    if (!edge) break;
    if (const AcDbLine* line = AcDbLine::cast(edge.get()))
      info.lines.emplace_back(line->startPoint(), line->endPoint());
  }
  return info;
}

// The number of faces of entity (face subentities counted from 1).
int faceCount(const AcDbEntity& entity) {
  int n = 0;
  // Each subentity is a new object, and the temporary unique_ptr frees it at once. With 6 faces,
  // the request for number 7 gives null and n stays 6.
  while (std::unique_ptr<AcDbEntity>(
      entity.subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, n + 1))))
    ++n;
  return n;
}

}  // namespace

// An R13 build answers with 10 items, any other with 13. A wrong count or shape records a test
// failure and gives nullopt, so a caller must check the result before using it.
std::optional<Answer> InsertFaceHost::read(const lisp::Value& value) {
  auto items = value.listElements();
  bool r13 = build() == nbtest::Build::kR13;
  if (!items || items->size() != (r13 ? 10u : 13u)) {
    ADD_FAILURE() << "not an answer: " << lisp::prin1(value) << "\n" << host_.printed();
    return std::nullopt;
  }
  const auto& it = *items;
  Answer a;
  a.items = it.size();
  // The chain stops at the first item that does not fit, and the items after it are then not
  // converted.
  bool ok = readPoint(it[0], a.origin) && readVector(it[1], a.xAxis) &&
            readVector(it[2], a.yAxis) && readPoint(it[3], a.ps) && readPoint(it[4], a.pe) &&
            readPoint(it[5], a.reference) && it[6].isEname() && readPoint(it[7], a.first) &&
            readPoint(it[8], a.second) && readVector(it[9], a.normal);
  if (ok) a.solid = idOf(it[6]);
  if (ok && !r13) {
    auto names = it[10].listElements();
    ok = names && it[11].isInt() && it[12].isInt();
    if (ok) {
      for (const lisp::Value& n : *names) a.containers.push_back(idOf(n));
      a.marker = static_cast<int>(it[11].asNumber());
      a.faceIndex = static_cast<int>(it[12].asNumber());
    }
  }
  if (!ok) {
    ADD_FAILURE() << "malformed answer: " << lisp::prin1(value);
    return std::nullopt;
  }
  return a;
}

std::vector<FaceInfo> planarFaces(nbtest::HostSession& host, AcDbObjectId solid) {
  std::vector<FaceInfo> faces;
  const AcDbEntity* entity = host.session().database().peekEntity(solid);
  // A null entity ends the loop at once and gives an empty list. Faces that are not regions are
  // skipped but still counted, so if face 2 is curved the result carries the indexes 1 and 3.
  for (int i = 1; entity; ++i) {
    std::unique_ptr<AcDbEntity> face(
        entity->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, i)));
    if (!face) break;
    if (const AcDbRegion* region = AcDbRegion::cast(face.get()))
      faces.push_back(describe(*region, i));
  }
  return faces;
}

int edgeMarker(nbtest::HostSession& host, AcDbObjectId solid, const AcGePoint3d& a,
               const AcGePoint3d& b) {
  const AcDbEntity* entity = host.session().database().peekEntity(solid);
  if (!entity) return 0;
  for (int e = 1;; ++e) {
    std::unique_ptr<AcDbEntity> edge(
        entity->subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, e)));
    if (!edge) return 0;
    const AcDbLine* line = AcDbLine::cast(edge.get());
    // The host's markers: faces first, then the edges.
    if (line && sameSegment(line->startPoint(), line->endPoint(), a, b))
      return faceCount(*entity) + e;
  }
}

std::vector<FaceInfo> InsertFaceHost::planarFacesAtEdge(AcDbObjectId solid, const AcGePoint3d& a,
                                                        const AcGePoint3d& b) {
  std::vector<FaceInfo> faces;
  const AcDbEntity* entity = host_.session().database().peekEntity(solid);
  int marker = edgeMarker(host_, solid, a, b);
  if (!entity || marker == 0) return faces;
  int count = 0;
  AcDbFullSubentPath* paths = nullptr;
  entity->getSubentPathsAtGsMarker(AcDb::kFaceSubentType, marker, AcGePoint3d::kOrigin,
                                   AcGeMatrix3d::kIdentity, count, paths);
  // The host allocates the array and leaves it to the caller, so it is owned here and released
  // with delete[].
  std::unique_ptr<AcDbFullSubentPath[]> owned(paths);
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<AcDbEntity> face(entity->subentPtr(paths[i]));
    if (const AcDbRegion* region = AcDbRegion::cast(face.get()))
      faces.push_back(describe(*region, paths[i].subentId().index()));
  }
  return faces;
}

// The position in the list equals the number of steps, as the first face needs none: a match at
// index 2 means two next-face answers. Normals are compared with the default tolerance of 1e-6,
// and the sense matters.
int InsertFaceHost::nextAnswersTo(AcDbObjectId solid, const AcGePoint3d& a, const AcGePoint3d& b,
                                  const AcGeVector3d& normal) {
  std::vector<FaceInfo> faces = planarFacesAtEdge(solid, a, b);
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (near(faces[i].normal, normal)) return static_cast<int>(i);
  return -1;
}

// Alternates the letter case so that both spellings are used: n = 3 gives the pick, n, N, n and an
// empty line.
std::vector<std::string> stepAndAccept(const std::string& pick, int n) {
  std::vector<std::string> answers{pick};
  for (int i = 0; i < n; ++i) answers.push_back(i % 2 ? "N" : "n");
  answers.push_back("");
  return answers;
}

bool near(const AcGePoint3d& a, const AcGePoint3d& b, double tol) {
  return a.distanceTo(b) <= tol;
}

bool near(const AcGeVector3d& a, const AcGeVector3d& b, double tol) {
  return (a - b).length() <= tol;
}

// The ends must match as pairs, either straight or crossed, so two segments that share just one
// end are different.
bool sameSegment(const AcGePoint3d& a1, const AcGePoint3d& a2, const AcGePoint3d& b1,
                 const AcGePoint3d& b2, double tol) {
  return (near(a1, b1, tol) && near(a2, b2, tol)) || (near(a1, b2, tol) && near(a2, b1, tol));
}

}  // namespace insertface_test
