// BOX, CYLINDER and CONE: solids from typed dimensions, built in the current
// UCS and added to model space.
#include <cmath>

#include "emulator/commands/builtin_commands.h"
#include "emulator/commands/command_input.h"
#include "emulator/commands/drawing_edit.h"
#include "emulator/core/session.h"
#include "emulator/modeler/modeler.h"

namespace nbemu::commands {

namespace {

const char* const kHeightPrompt = "\nSpecify height: ";
const char* const kCenterPrompt = "\nSpecify center point of base: ";
const char* const kRadiusPrompt = "\nSpecify base radius: ";

// Below this, a coordinate difference counts as none (the corners of a box
// typed with the same z).
constexpr double kSameCoordinate = 1e-10;
constexpr double kHalfTurn = 3.14159265358979323846;

void addSolid(CommandInput& input, AcDb3dSolid* solid, const char* what) {
  if (!solid) input.fail(std::string("\nThe ") + what + " would have no volume.");
  ucsToWorld(input.session(), *solid);
  if (addToModelSpace(input.session(), solid).isNull())
    input.fail(std::string("\nThe ") + what + " could not be added to the drawing.");
}

void box(CommandInput& input) {
  AcGePoint3d first = input.point("\nSpecify first corner: ");
  AcGePoint3d other = input.point("\nSpecify other corner: ");
  if (std::abs(other.z - first.z) <= kSameCoordinate)
    other.z = first.z + input.number(kHeightPrompt, NumberRule::NonZero);
  addSolid(input, modeler::makeBox(first, other), "box");
}

// A solid standing on base along the UCS's +Z, or hanging along -Z for a
// negative height: made upright, then turned over about the base's x axis.
template <typename Make>
void upright(CommandInput& input, const char* what, Make make) {
  AcGePoint3d base = input.point(kCenterPrompt);
  double radius = input.number(kRadiusPrompt, NumberRule::Positive);
  double height = input.number(kHeightPrompt, NumberRule::NonZero);
  AcDb3dSolid* solid = make(base, radius, std::abs(height));
  if (solid && height < 0)
    solid->transformBy(AcGeMatrix3d::rotation(kHalfTurn, AcGeVector3d::kXAxis, base));
  addSolid(input, solid, what);
}

}  // namespace

void registerPrimitiveCommands(const Registrar& add) {
  add("BOX", box);
  add("CYLINDER", [](CommandInput& input) { upright(input, "cylinder", modeler::makeCylinder); });
  add("CONE", [](CommandInput& input) { upright(input, "cone", modeler::makeCone); });
}

}  // namespace nbemu::commands
