// UNION, SUBTRACT and INTERSECT: the first solid chosen takes the result and
// keeps its name; the others are erased.
//
// The other solids are combined first on copies outside the drawing, so
// that a Boolean the kernel refuses leaves the drawing as it was; then one
// operation changes the first solid (two for a SUBTRACT from several).
#include <algorithm>
#include <memory>
#include <vector>

#include "emulator/commands/builtin_commands.h"
#include "emulator/commands/command_input.h"
#include "emulator/commands/drawing_edit.h"
#include "emulator/core/session.h"
#include "emulator/modeler/modeler.h"
#include "host/dbbrep.h"

namespace nbemu::commands {

namespace {

using SolidCopy = std::unique_ptr<AcDb3dSolid>;

std::vector<AcDbObjectId> selectSolids(CommandInput& input, const std::string& prompt) {
  std::vector<AcDbObjectId> ids = input.selectObjects(prompt);
  for (AcDbObjectId id : ids)
    if (!AcDb3dSolid::cast(input.session().database().peekEntity(id)))
      input.fail("\n" + entityLabel(input.session(), id) + " is not a 3D solid.");
  return ids;
}

SolidCopy copyOf(CommandInput& input, AcDbObjectId id) {
  const AcDbEntity* entity = input.session().database().peekEntity(id);
  AcDbEntity* copy = entity ? modeler::cloneEntity(*entity) : nullptr;
  SolidCopy solid(AcDb3dSolid::cast(copy));
  if (!solid) {
    delete copy;
    input.fail("\n" + entityLabel(input.session(), id) + " could not be copied.");
  }
  return solid;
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

void apply(CommandInput& input, AcDb3dSolid& target, AcDb::BoolOperType operation,
           AcDb3dSolid& other) {
  if (target.booleanOper(operation, &other) != Acad::eOk)
    input.fail(std::string("\nThe solids could not be ") + verb(operation) + ".");
}

// The solids of ids[from..] united (or intersected) on copies; null when
// there are none.
SolidCopy combine(CommandInput& input, const std::vector<AcDbObjectId>& ids, std::size_t from,
                  AcDb::BoolOperType operation) {
  if (from >= ids.size()) return nullptr;
  SolidCopy result = copyOf(input, ids[from]);
  for (std::size_t i = from + 1; i < ids.size(); ++i) {
    SolidCopy next = copyOf(input, ids[i]);
    apply(input, *result, operation, *next);
  }
  return result;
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
  SolidCopy others = combine(input, ids, 1, operation);
  if (others->isNull()) {
    // The others have nothing in common: neither has the first with them.
    for (AcDbObjectId id : ids) input.session().database().eraseNow(id);
    input.session().transcript().write("\nNull solid created - deleted.");
    return;
  }
  changeFirst(input, ids, [&](AcDb3dSolid& first) { apply(input, first, operation, *others); });
}

void subtract(CommandInput& input) {
  std::vector<AcDbObjectId> from = selectSolids(input, "\nSelect solids to subtract from: ");
  std::vector<AcDbObjectId> taken = selectSolids(input, "\nSelect solids to subtract: ");
  if (from.empty() || taken.empty()) input.fail("\nNo solids selected.");
  for (AcDbObjectId id : taken)
    if (std::find(from.begin(), from.end(), id) != from.end())
      input.fail("\n" + entityLabel(input.session(), id) + " cannot be subtracted from itself.");
  SolidCopy rest = combine(input, from, 1, AcDb::kBoolUnite);
  SolidCopy removed = combine(input, taken, 0, AcDb::kBoolUnite);
  std::vector<AcDbObjectId> involved = from;
  involved.insert(involved.end(), taken.begin(), taken.end());
  changeFirst(input, involved, [&](AcDb3dSolid& first) {
    if (rest) apply(input, first, AcDb::kBoolUnite, *rest);
    apply(input, first, AcDb::kBoolSubtract, *removed);
  });
}

}  // namespace

void registerBooleanCommands(const Registrar& add) {
  add("UNION", [](CommandInput& input) { uniteOrIntersect(input, AcDb::kBoolUnite); });
  add("INTERSECT", [](CommandInput& input) { uniteOrIntersect(input, AcDb::kBoolIntersect); });
  add("SUBTRACT", subtract);
}

}  // namespace nbemu::commands
