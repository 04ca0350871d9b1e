// ERASE, LINE and REGENALL.
#include <vector>

#include "emulator/commands/builtin_commands.h"
#include "emulator/commands/command_input.h"
#include "emulator/commands/drawing_edit.h"
#include "emulator/core/session.h"
#include "host/dbcurves.h"

namespace nbemu::commands {

namespace {

const char* const kSelectObjects = "\nSelect objects: ";

void erase(CommandInput& input) {
  std::vector<AcDbObjectId> ids = input.selectObjects(kSelectObjects);
  for (AcDbObjectId id : ids) input.session().database().eraseNow(id);
}

// The lines are drawn when the points are complete, so that a cancelled
// LINE leaves the drawing as it was.
void line(CommandInput& input) {
  std::vector<AcGePoint3d> points;
  auto first = input.pointOrEnter("\nSpecify first point: ");
  if (!first) return;
  points.push_back(*first);
  while (auto next = input.pointOrEnter("\nSpecify next point: ")) points.push_back(*next);
  Session& session = input.session();
  for (std::size_t i = 1; i < points.size(); ++i) {
    AcGePoint3d start = session.ucs().toWorld(points[i - 1]);
    AcGePoint3d end = session.ucs().toWorld(points[i]);
    if (start.isEqualTo(end)) continue;  // no line of zero length
    addToModelSpace(session, new AcDbLine(start, end));
  }
}

void regenAll(CommandInput& input) {
  // Headless there is nothing to draw again.
  input.session().transcript().write("\nRegenerating model.");
}

}  // namespace

void registerEditCommands(const Registrar& add) {
  add("ERASE", erase);
  add("LINE", line);
  add("REGENALL", regenAll);
}

}  // namespace nbemu::commands
