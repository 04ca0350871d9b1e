// Driving nb_arx_select_insert_face as LISP does, reading its answer back,
// and measuring the drawing on our own (faces at an edge, their normals),
// so that expectations never come from the module's output.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/drawings.h"

namespace insertface_test {

struct Answer {
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis;
  AcGePoint3d ps, pe, reference;
  AcDbObjectId solid;
  AcGePoint3d first, second;
  AcGeVector3d normal;
  // Only in nb_arx14's answer:
  std::vector<AcDbObjectId> containers;
  int marker = 0;
  int faceIndex = -1;
  std::size_t items = 0;
};

// A planar face of a solid as the kernel gives it: its subentity index, its
// outward normal and its straight edges.
struct FaceInfo {
  int index = 0;
  AcGeVector3d normal;
  AcGePlane plane;
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines;
};

// The folder of the installed prompt file (examples/install/).
std::string installFolder();

// Every planar face of the solid, in face order.
std::vector<FaceInfo> planarFaces(nbtest::HostSession& host, AcDbObjectId solid);
// The GS marker of the solid's edge from a to b (either way), 0 when none.
int edgeMarker(nbtest::HostSession& host, AcDbObjectId solid, const AcGePoint3d& a,
               const AcGePoint3d& b);

class InsertFaceHost {
 public:
  explicit InsertFaceHost(nbtest::Build build);

  nbtest::HostSession& host() { return host_; }
  nbtest::Build build() const { return host_.build(); }

  // (nb_arx_select_insert_face ARGS) with the answers queued first.
  nbemu::lisp::Value call(const std::string& args, const std::vector<std::string>& answers);
  // The answer as a structure; nullopt (with a test failure) when it is no list.
  std::optional<Answer> read(const nbemu::lisp::Value& value);

  // The planar faces meeting at the solid's straight edge from a to b (in
  // the solid's coordinates), in the order the host lists them at its GS
  // marker; empty when there is no such edge.
  std::vector<FaceInfo> planarFacesAtEdge(AcDbObjectId solid, const AcGePoint3d& a,
                                          const AcGePoint3d& b);
  std::vector<FaceInfo> planarFaces(AcDbObjectId solid) {
    return insertface_test::planarFaces(host_, solid);
  }
  // How many next-face answers bring the question to the face with normal
  // (the faces at the edge from a to b); -1 when no face there has it.
  int nextAnswersTo(AcDbObjectId solid, const AcGePoint3d& a, const AcGePoint3d& b,
                    const AcGeVector3d& normal);

  int alertCount() { return static_cast<int>(host_.session().transcript().alerts().size()); }

 private:
  nbtest::HostSession host_;
};

// Answers that step n times to the next face and then accept.
std::vector<std::string> stepAndAccept(const std::string& pick, int n);

bool near(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-6);
bool near(const AcGeVector3d& a, const AcGeVector3d& b, double tol = 1e-6);
// The same segment, in either direction.
bool sameSegment(const AcGePoint3d& a1, const AcGePoint3d& a2, const AcGePoint3d& b1,
                 const AcGePoint3d& b2, double tol = 1e-6);

}  // namespace insertface_test
