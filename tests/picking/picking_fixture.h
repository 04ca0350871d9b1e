// What the picking functions' tests share: a host with the module of the
// build under test, the recording terminal, and ways to read the drawing
// (faces, edges, planes, markers) for the values a test expects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emulator/db/display.h"
#include "emulator/lisp/value.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"
#include "tests/support/drawings.h"
#include "tests/support/host_session.h"
#include "tests/support/recording_terminal.h"

namespace pickingtest {

using nbtest::Build;
using nbtest::HostSession;
namespace lisp = nbemu::lisp;

// The scripted terminal: answers typed one a line, the display noted at each.
using nbtest::AnswerMoment;
using nbtest::RecordingTerminal;

// A coordinate system as LISP gets it from face picking.
struct Frame {
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis;
};
// The plane of region as the host reports it.
Frame frameOf(const AcDbRegion& region);
// origin, x, y, origin + x, origin + y.
std::vector<AcGePoint3d> framePoints(const Frame& frame);
// The points of a LISP list of points (empty when it is none).
std::vector<AcGePoint3d> pointsOf(const lisp::Value& value);
::testing::AssertionResult samePoints(const std::vector<AcGePoint3d>& actual,
                                      const std::vector<AcGePoint3d>& expected, double tol = 1e-9);

using OwnedEntity = std::unique_ptr<AcDbEntity>;

// The host's entity for subentity index of type of the drawing entity id
// (null past the last one).
OwnedEntity subentity(HostSession& host, AcDbObjectId id, AcDb::SubentType type, int index);
// How many subentities of type an entity has.
int subentityCount(const AcDbEntity& entity, AcDb::SubentType type);
// The indexes of the solid's faces (from 1) that have the given edge on
// their boundary: an edge with the same end points through point.
std::vector<int> facesWithEdge(HostSession& host, AcDbObjectId solid, const AcDbCurve& edge,
                               const AcGePoint3d& point);
// The index of the solid's first edge that passes through point (0: none),
// and that edge.
int edgeThrough(HostSession& host, AcDbObjectId solid, const AcGePoint3d& point);
// The index of the solid's first straight edge at least minLength long.
int firstLongLine(HostSession& host, AcDbObjectId solid, double minLength);
// The middle of a line.
AcGePoint3d middle(const AcDbLine& line);

// The GS marker the host reports for the object under a world point.
int markerAt(HostSession& host, const AcGePoint3d& point);

// The entity name held in a LISP value, as an id.
AcDbObjectId idOf(const lisp::Value& name);

class PickingTest : public ::testing::TestWithParam<Build> {
 protected:
  HostSession host{GetParam()};
  bool r13() const { return GetParam() == Build::kR13; }

  nbemu::Display& display() { return host.session().display(); }
  // Sets a LISP variable to the name of id.
  void name(const std::string& variable, AcDbObjectId id);
  // A shared model imported into model space: its one solid.
  AcDbObjectId importModel(const std::string& file);
  // How often text occurs in the transcript.
  int occurrences(const std::string& text);
};

}  // namespace pickingtest
