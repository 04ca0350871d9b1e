// What the seam-cut tests share: a host with the module of the build under
// test and an install folder of its own (the prompt file copied in, nbkat
// set), the drawings they cut (a rolled tube, an L-bracket with a bend, two
// cylinders side by side), and what they read back: the drawing's state, a
// solid's faces, the cylinders of a solid's faces measured from the kernel.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/lisp/value.h"
#include "tests/support/drawings.h"
#include "tests/support/host_session.h"
#include "tests/support/install_folder.h"

namespace seamtest {

using nbtest::Build;
using nbtest::HostSession;
using nbtest::InstallFolder;
namespace lisp = nbemu::lisp;

// The tube: radius 10 outside, 9 inside, from z 0 to 20 about the z axis.
constexpr double kTubeOuter = 10, kTubeInner = 9, kTubeLength = 20;
// The L-bracket: a quarter bend about the z axis (radius 2 inside, 3
// outside) between a plate along -y (at x 2..3) and one along -x (at y
// 2..3), all 20 high.
constexpr double kBendInner = 2, kBendOuter = 3, kBracketHeight = 20;

// One face of a solid, as much as tells it from another.
struct FacePrint {
  bool curved = false;
  double area = 0;
  AcGePoint3d centre;
};

// A cylinder of a face, measured from the kernel's surface.
struct Cylinder {
  int face = 0;  // the face's subentity index
  AcGePoint3d axisPoint;
  AcGeVector3d axis;  // unit
  double radius = 0;
  bool full = false;  // the face goes all the way round
  double length = 0;  // the face's reach along the axis
};

class SeamCutHost {
 public:
  explicit SeamCutHost(Build build);
  SeamCutHost(const SeamCutHost&) = delete;
  SeamCutHost& operator=(const SeamCutHost&) = delete;

  HostSession host;
  InstallFolder installFolder{host.session(), "nb_seamcut"};
  const std::string& install = installFolder.path();  // ends with "/"
  std::string prompt(int number) const;               // the prompt file's line

  AcDbObjectId last() { return host.session().database().lastEntity(); }
  std::vector<AcDbObjectId> modelSpace() { return nbtest::modelSpace(host); }

  AcDbObjectId addTube(bool upsideDown = false);
  AcDbObjectId addLBracket();
  // Two cylinders (radius 5, 10 high) at x 0 and 8, united: their sides meet
  // at two vertical edges, at x 4, y = +-3.
  AcDbObjectId addTwoCylinders();
  // The first solid of a STEP file of the shared models.
  AcDbObjectId importModel(const std::string& file);

  std::vector<FacePrint> faces(AcDbObjectId solid);
  std::vector<Cylinder> cylinders(AcDbObjectId solid);
  // The largest tolerance of the solid's edges and vertices: how far its
  // geometry may stray from its surfaces.
  double tolerance(AcDbObjectId solid);
  // A point inside face index of solid, at the middle of its parameters.
  AcGePoint3d pointOnFace(AcDbObjectId solid, int face, double u = 0.5, double v = 0.5);

  // (nb_arx_wj) with the answers queued first.
  lisp::Value seamCut(const std::vector<std::string>& answers);
};

// Faces compared one by one: same kind, area and centre.
void expectSameFaces(const std::vector<FacePrint>& before, const std::vector<FacePrint>& after);

// The parts of a successful result: (copy groups index start end).
struct SeamResult {
  bool ok = false;
  lisp::Value groups;  // ((face group) ...)
  int index = -1;
  AcGePoint3d start, end;
};
SeamResult readResult(const lisp::Value& value);

AcDbObjectId idOf(HostSession& host, const lisp::Value& name);
// The names a face-group list holds (faces and edges), in list order.
std::vector<AcDbObjectId> namesIn(HostSession& host, const lisp::Value& groups);
// The tag ("REGION"/"BODY") and the edge names of each group.
struct Group {
  std::string tag;
  std::vector<AcDbObjectId> edges;
  AcDbObjectId face;
};
std::vector<Group> groupsOf(HostSession& host, const lisp::Value& groups);

// The distance of point from the line through c.axisPoint along c.axis.
double distanceFromAxis(const Cylinder& c, const AcGePoint3d& point);

}  // namespace seamtest
