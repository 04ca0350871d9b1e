// UCS: the current user coordinate system of the drawing (session.ucs()).
// Two options: World (also Enter) makes the world current; 3point sets it
// from three points given in the current UCS, as every command point: the
// new origin, a point on the positive X axis and a point on the positive-Y
// side of the new XY plane. The new UCS stays current until the next UCS.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "emulator/commands/builtin_commands.h"
#include "emulator/commands/command_input.h"
#include "emulator/core/session.h"
#include "emulator/picking/point_text.h"

namespace nbemu::commands {

namespace {

const char* const kOptionPrompt = "\nEnter an option [3point/World] <World>: ";
const char* const kInvalidOption = "\nInvalid option keyword.";
// Below this a direction between the points counts as none (the geometry
// library's global tolerance).
constexpr double kShortest = 1e-10;

// The keyword as typed, without "_" and in upper case.
std::string keywordOf(std::string text) {
  if (!text.empty() && text[0] == '_') text.erase(0, 1);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

enum class Option { kWorld, kThreePoint };

std::optional<Option> optionOf(const std::string& text) {
  const std::string word = keywordOf(text);
  if (word == "W" || word == "WORLD") return Option::kWorld;
  if (word == "3" || word == "3P" || word == "3POINT") return Option::kThreePoint;
  return std::nullopt;
}

Option readOption(CommandInput& input) {
  for (;;) {
    CommandInput::Reply reply = input.next(kOptionPrompt);
    switch (reply.token.kind) {
      case Token::Kind::Escape:
        input.cancel();
      case Token::Kind::Enter:
        return Option::kWorld;
      case Token::Kind::Text:
        if (auto option = optionOf(reply.token.text)) return *option;
        break;
      default:
        break;
    }
    // A given answer that is no option ends the command; a typed one is
    // asked again.
    if (reply.given) input.fail(kOptionPrompt + echoText(reply.token) + kInvalidOption);
    input.session().transcript().write(kInvalidOption);
  }
}

// A point in the current UCS; Enter takes fallback.
AcGePoint3d pointWithDefault(CommandInput& input, const std::string& prompt,
                             const AcGePoint3d& fallback) {
  std::optional<AcGePoint3d> p =
      input.pointOrEnter(prompt + " <" + formatPointText(fallback) + ">: ");
  return p ? *p : fallback;
}

void setThreePoint(CommandInput& input) {
  Ucs& ucs = input.session().ucs();
  const AcGePoint3d origin =
      pointWithDefault(input, "\nSpecify new origin point", AcGePoint3d::kOrigin);
  const AcGePoint3d onX = pointWithDefault(input, "\nSpecify point on positive portion of X-axis",
                                           origin + AcGeVector3d::kXAxis);
  const AcGePoint3d onY =
      pointWithDefault(input, "\nSpecify point on positive-Y portion of the UCS XY plane",
                       origin + AcGeVector3d::kYAxis);

  const AcGePoint3d worldOrigin = ucs.toWorld(origin);
  const AcGeVector3d x = ucs.toWorld(onX) - worldOrigin;
  if (x.length() <= kShortest) input.fail("\nThe point on the X axis is the origin.");
  const AcGeVector3d xUnit = x / x.length();
  const AcGeVector3d toY = ucs.toWorld(onY) - worldOrigin;
  // The part of the third point's direction across the X axis gives Y.
  const AcGeVector3d y = toY - xUnit * xUnit.dotProduct(toY);
  if (y.length() <= kShortest) input.fail("\nThe three points lie on one line.");
  ucs.set(worldOrigin, xUnit, y);
}

void runUcs(CommandInput& input) {
  if (readOption(input) == Option::kWorld) {
    input.session().ucs().setWorld();
    return;
  }
  setThreePoint(input);
}

}  // namespace

void registerUcsCommand(const Registrar& add) {
  add("UCS", runUcs);
}

}  // namespace nbemu::commands
