// UNION, SUBTRACT and INTERSECT: the first solid chosen takes the result and
// keeps its name; the others are erased.
//
// All the other solids go into one Boolean with the first, checked once
// (two for a SUBTRACT from several: the union, then the cut); a Boolean the
// kernel refuses leaves the first solid as it was.
#include <algorithm>
#include <vector>

#include "emulator/commands/builtin_commands.h"
#include "emulator/commands/command_input.h"
#include "emulator/commands/drawing_edit.h"
#include "emulator/core/session.h"
#include "emulator/modeler/modeler.h"
#include "host/dbbrep.h"

namespace nbemu::commands {

namespace {

std::vector<AcDbObjectId> selectSolids(CommandInput& input, const std::string& prompt) {
  std::vector<AcDbObjectId> ids = input.selectObjects(prompt);
  for (AcDbObjectId id : ids)
    if (!AcDb3dSolid::cast(input.session().database().peekEntity(id)))
      input.fail("\n" + entityLabel(input.session(), id) + " is not a 3D solid.");
  return ids;
}

const char* verb(AcDb::BoolOperType operation) {
  switch (operation) {
    case AcDb::kBoolUnite:
      return "united";
    case AcDb::kBoolIntersect:
      return "intersected";
    case AcDb::kBoolSubtract:
      return "subtracted";
  }
  return "combined";
}

// The solids of ids[from..], as the drawing holds them (a Boolean reads
// them and leaves them as they are).
std::vector<const AcDb3dSolid*> solidsOf(CommandInput& input, const std::vector<AcDbObjectId>& ids,
                                         std::size_t from) {
  std::vector<const AcDb3dSolid*> solids;
  for (std::size_t i = from; i < ids.size(); ++i)
    solids.push_back(AcDb3dSolid::cast(input.session().database().peekEntity(ids[i])));
  return solids;
}

// first combined with all of others in one Boolean, checked once.
void applyAll(CommandInput& input, AcDb3dSolid& first, AcDb::BoolOperType operation,
              const std::vector<const AcDb3dSolid*>& others) {
  if (others.empty()) return;
  if (modeler::combineSolids(operation, first, others) != Acad::eOk)
    input.fail(std::string("\nThe solids could not be ") + verb(operation) + ".");
}

// Opens the first solid for write and hands it to change; then erases the
// others, and the first too when nothing of it is left.
template <typename Change>
void changeFirst(CommandInput& input, const std::vector<AcDbObjectId>& involved, Change change) {
  Session& session = input.session();
  bool emptied = false;
  {
    EntityForWrite first(session, involved.front());
    auto* solid = AcDb3dSolid::cast(first.get());
    if (!solid)
      input.fail("\n" + entityLabel(session, involved.front()) + " is open and cannot be changed.");
    change(*solid);
    emptied = solid->isNull();
  }
  for (std::size_t i = 1; i < involved.size(); ++i) session.database().eraseNow(involved[i]);
  if (emptied) {
    session.database().eraseNow(involved.front());
    session.transcript().write("\nNull solid created - deleted.");
  }
}

void uniteOrIntersect(CommandInput& input, AcDb::BoolOperType operation) {
  std::vector<AcDbObjectId> ids = selectSolids(input, "\nSelect objects: ");
  if (ids.size() < 2) input.fail("\nAt least 2 solids must be selected.");
  const std::vector<const AcDb3dSolid*> others = solidsOf(input, ids, 1);
  changeFirst(input, ids, [&](AcDb3dSolid& first) { applyAll(input, first, operation, others); });
}

void subtract(CommandInput& input) {
  std::vector<AcDbObjectId> from = selectSolids(input, "\nSelect solids to subtract from: ");
  std::vector<AcDbObjectId> taken = selectSolids(input, "\nSelect solids to subtract: ");
  if (from.empty() || taken.empty()) input.fail("\nNo solids selected.");
  for (AcDbObjectId id : taken)
    if (std::find(from.begin(), from.end(), id) != from.end())
      input.fail("\n" + entityLabel(input.session(), id) + " cannot be subtracted from itself.");
  const std::vector<const AcDb3dSolid*> rest = solidsOf(input, from, 1);
  const std::vector<const AcDb3dSolid*> removed = solidsOf(input, taken, 0);
  std::vector<AcDbObjectId> involved = from;
  involved.insert(involved.end(), taken.begin(), taken.end());
  changeFirst(input, involved, [&](AcDb3dSolid& first) {
    applyAll(input, first, AcDb::kBoolUnite, rest);
    applyAll(input, first, AcDb::kBoolSubtract, removed);
  });
}

}  // namespace

void registerBooleanCommands(const Registrar& add) {
  add("UNION", [](CommandInput& input) { uniteOrIntersect(input, AcDb::kBoolUnite); });
  add("INTERSECT", [](CommandInput& input) { uniteOrIntersect(input, AcDb::kBoolIntersect); });
  add("SUBTRACT", subtract);
}

}  // namespace nbemu::commands
