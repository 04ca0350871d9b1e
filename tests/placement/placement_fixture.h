// What the placement tests share: a host with the module of the build under
// test, a terminal that answers the prompts (points given in world
// coordinates are typed in the UCS current at that prompt) and notes what
// was highlighted at each, the placement list read into its parts, and ways
// to read the drawing for the values a test expects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/db/display.h"
#include "emulator/lisp/value.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"
#include "tests/support/drawings.h"
#include "tests/support/host_session.h"
#include "tests/support/recording_terminal.h"

namespace placementtest {

using nbtest::Build;
using nbtest::HostSession;
namespace lisp = nbemu::lisp;

// The scripted terminal; points given in world coordinates are typed in
// the UCS current at their prompt.
using Answer = nbtest::TerminalAnswer;
using nbtest::typed;
inline Answer at(const AcGePoint3d& world) {
  return nbtest::pointInUcs(world);
}
using nbtest::AnswerMoment;
using Terminal = nbtest::RecordingTerminal;

// The placement list as LISP gets it.
struct Placement {
  AcGePoint3d origin;
  AcGeVector3d normal, xAxis, yAxis;
  double diagonal = 0, wall = 0;
  AcDbObjectId solid;
  int edgeMode = -2;
  double radius = 0, startAngle = 0, endAngle = 0;
  AcGePoint3d edgePoints[4];
  double offset1 = 0, offset2 = 0;
  int faceIndex = -2;
  std::vector<AcDbObjectId> containers;
  std::size_t items = 0;
};
// Nothing when value is not a list of the placement's form.
std::optional<Placement> placementOf(const lisp::Value& value);

using OwnedEntity = std::unique_ptr<AcDbEntity>;

// A straight edge of a solid as the host gives it.
struct Edge {
  int index = 0;
  AcGePoint3d start, end;
  AcGePoint3d middle() const { return start + 0.5 * (end - start); }
};
// The solid's edge through a point (its own coordinates); index 0 when none.
Edge edgeThrough(HostSession& host, AcDbObjectId solid, const AcGePoint3d& point);
// The solid's planar face through point with that outward normal (index, 0
// when none).
int faceAt(HostSession& host, AcDbObjectId solid, const AcGePoint3d& point,
           const AcGeVector3d& normal);
OwnedEntity subentity(HostSession& host, AcDbObjectId solid, AcDb::SubentType type, int index);

::testing::AssertionResult near(const AcGePoint3d& actual, const AcGePoint3d& expected,
                                double tol = 1e-9);
::testing::AssertionResult near(const AcGeVector3d& actual, const AcGeVector3d& expected,
                                double tol = 1e-9);

class PlacementTest : public ::testing::TestWithParam<Build> {
 protected:
  HostSession host{GetParam()};
  bool r13() const { return GetParam() == Build::kR13; }

  // Calls nb_arx_select_placement (with arguments, as LISP text) answering
  // with answers; the terminal's notes are kept in moments.
  lisp::Value place(std::vector<Answer> answers, const std::string& arguments = "");
  std::optional<Placement> placed(std::vector<Answer> answers, const std::string& arguments = "");

  AcDbObjectId lastEntity() { return host.session().database().lastEntity(); }
  void name(const std::string& variable, AcDbObjectId id);
  int occurrences(const std::string& text);
  // Edge highlights at the moment whose prompt contains text (the last such).
  std::vector<int> litEdgesAt(const std::string& prompt);
  const nbemu::Ucs& ucs() { return host.session().ucs(); }

  std::vector<AnswerMoment> moments;
  std::size_t unusedAnswers = 0;
};

}  // namespace placementtest
