// rtos, angtos, distof, angtof: numbers and text in the host's unit modes;
// a mode or precision left out is the host's current one.
#include <cmath>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/units_text.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

int modeArg(const Args& args, std::size_t i, int current, bool (*valid)(int), const char* what) {
  if (args.size() <= i || args[i].isNil()) return current;
  const std::int32_t mode = intArg(args[i]);
  if (!valid(mode)) badArgValue(std::string(what) + " mode " + std::to_string(mode));
  return mode;
}

int precisionArg(const Args& args, std::size_t i, int current, int max, const char* what) {
  if (args.size() <= i || args[i].isNil()) return current;
  const std::int32_t precision = intArg(args[i]);
  if (precision < 0 || precision > max)
    badArgValue(std::string(what) + " precision " + std::to_string(precision) + " (0 to " +
                std::to_string(max) + ")");
  return precision;
}

Value rtosOf(Interpreter& in, Args& args) {
  checkArgCount(args, 1, 3);
  const double x = numberArg(args[0]);
  const auto units = in.unitSettings();
  const int mode = modeArg(args, 1, units.lunits, lengthModeValid, "rtos");
  const int precision = precisionArg(args, 2, units.luprec, 15, "rtos");
  return makeString(formatLength(x, mode, precision));
}

Value angtosOf(Interpreter& in, Args& args) {
  checkArgCount(args, 1, 3);
  const double a = numberArg(args[0]);
  const auto units = in.unitSettings();
  const int mode = modeArg(args, 1, units.aunits, angleModeValid, "angtos");
  const int precision = precisionArg(args, 2, units.auprec, 8, "angtos");
  return makeString(formatAngle(a, mode, precision));
}

Value distofOf(Interpreter& in, Args& args) {
  checkArgCount(args, 1, 2);
  const std::string& text = stringArg(args[0]);
  const int mode = modeArg(args, 1, in.unitSettings().lunits, lengthModeValid, "distof");
  auto v = parseLength(text, mode);
  return v ? makeReal(*v) : Value();
}

Value angtofOf(Interpreter& in, Args& args) {
  checkArgCount(args, 1, 2);
  const std::string& text = stringArg(args[0]);
  const int mode = modeArg(args, 1, in.unitSettings().aunits, angleModeValid, "angtof");
  auto v = parseAngle(text, mode);
  if (!v) return Value();
  double a = std::fmod(*v, 2 * 3.14159265358979323846);
  if (a < 0) a += 2 * 3.14159265358979323846;
  return makeReal(a);
}

}  // namespace

void installUnitBuiltins(Interpreter& interp) {
  interp.defineFunction("rtos", rtosOf);
  interp.defineFunction("angtos", angtosOf);
  interp.defineFunction("distof", distofOf);
  interp.defineFunction("angtof", angtofOf);
}

}  // namespace nbemu::lisp
