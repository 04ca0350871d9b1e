// Arithmetic. Integers are 32-bit and wrap on overflow as the host's do;
// an operation with a real operand gives a real.
#include <cmath>
#include <cstdint>
#include <limits>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/printer.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

std::int32_t wrap(std::uint32_t v) {
  return static_cast<std::int32_t>(v);
}
std::uint32_t bits(std::int32_t v) {
  return static_cast<std::uint32_t>(v);
}

enum class Op { Add, Sub, Mul, Div, Rem };

// One step of a left-to-right fold: integers while both operands are.
Value combine(Op op, const Value& a, const Value& b) {
  if (a.isInt() && b.isInt()) {
    const std::int32_t x = a.asInt();
    const std::int32_t y = b.asInt();
    switch (op) {
      case Op::Add:
        return makeInt(wrap(bits(x) + bits(y)));
      case Op::Sub:
        return makeInt(wrap(bits(x) - bits(y)));
      case Op::Mul:
        return makeInt(wrap(bits(x) * bits(y)));
      case Op::Div:
        if (y == 0) throw LispError("divide by zero");
        return makeInt(x == kIntMin && y == -1 ? kIntMin : x / y);
      case Op::Rem:
        if (y == 0) throw LispError("divide by zero");
        return makeInt(y == -1 ? 0 : x % y);
    }
  }
  const double x = a.asNumber();
  const double y = b.asNumber();
  switch (op) {
    case Op::Add:
      return makeReal(x + y);
    case Op::Sub:
      return makeReal(x - y);
    case Op::Mul:
      return makeReal(x * y);
    case Op::Div:
      if (y == 0.0) throw LispError("divide by zero");
      return makeReal(x / y);
    case Op::Rem:
      if (y == 0.0) throw LispError("divide by zero");
      return makeReal(std::fmod(x, y));
  }
  return Value();
}

// (+), (*), (-), (/) and (rem) with no arguments give 0, as in the host.
Builtin fold(Op op) {
  return [op](Interpreter&, Args& args) {
    for (const Value& v : args) numberArg(v);
    if (args.empty()) return makeInt(0);
    if (args.size() == 1 && op == Op::Sub) return combine(op, makeInt(0), args[0]);
    Value acc = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) acc = combine(op, acc, args[i]);
    return acc;
  };
}

[[noreturn]] void undefinedFor(const Value& v) {
  throw LispError("function undefined for argument: " + prin1(v));
}

double oneNumber(Args& args) {
  checkArgCount(args, 1, 1);
  return numberArg(args[0]);
}

Builtin realFunction(double (*f)(double)) {
  return [f](Interpreter&, Args& args) { return makeReal(f(oneNumber(args))); };
}

Value increment(Args& args, std::int32_t by) {
  checkArgCount(args, 1, 1);
  numberArg(args[0]);
  return combine(Op::Add, args[0], makeInt(by));
}

Value absOf(Interpreter&, Args& args) {
  const double x = oneNumber(args);
  if (args[0].isInt()) {
    const std::int32_t i = args[0].asInt();
    return makeInt(i < 0 ? wrap(0u - bits(i)) : i);
  }
  return makeReal(std::fabs(x));
}

Value sqrtOf(Interpreter&, Args& args) {
  const double x = oneNumber(args);
  if (x < 0) undefinedFor(args[0]);
  return makeReal(std::sqrt(x));
}

Value logOf(Interpreter&, Args& args) {
  const double x = oneNumber(args);
  if (!(x > 0)) undefinedFor(args[0]);
  return makeReal(std::log(x));
}

Value atanOf(Interpreter&, Args& args) {
  checkArgCount(args, 1, 2);
  const double y = numberArg(args[0]);
  if (args.size() == 1) return makeReal(std::atan(y));
  return makeReal(std::atan2(y, numberArg(args[1])));
}

Value exptOf(Interpreter&, Args& args) {
  checkArgCount(args, 2, 2);
  const double base = numberArg(args[0]);
  const double power = numberArg(args[1]);
  if (args[0].isInt() && args[1].isInt() && args[1].asInt() >= 0) {
    // Square and multiply, wrapping like every integer operation.
    std::uint32_t result = 1;
    std::uint32_t b = bits(args[0].asInt());
    for (std::uint32_t e = bits(args[1].asInt()); e != 0; e >>= 1) {
      if (e & 1u) result *= b;
      b *= b;
    }
    return makeInt(wrap(result));
  }
  return makeReal(std::pow(base, power));
}

// A real too big for an integer stays a (truncated) real, as in the host.
Value fixOf(Interpreter&, Args& args) {
  const double x = oneNumber(args);
  if (args[0].isInt()) return args[0];
  const double truncated = std::trunc(x);
  if (truncated >= -2147483648.0 && truncated <= 2147483647.0)
    return makeInt(static_cast<std::int32_t>(truncated));
  return makeReal(truncated);
}

Builtin extreme(bool wantMax) {
  return [wantMax](Interpreter&, Args& args) {
    checkArgCount(args, 1, kAnyCount);
    bool anyReal = false;
    for (const Value& v : args) {
      numberArg(v);
      anyReal = anyReal || v.isReal();
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
      const double x = args[i].asNumber();
      const double b = args[best].asNumber();
      if (wantMax ? x > b : x < b) best = i;
    }
    return anyReal ? makeReal(args[best].asNumber()) : args[best];
  };
}

}  // namespace

void installMathBuiltins(Interpreter& interp) {
  interp.defineFunction("+", fold(Op::Add));
  interp.defineFunction("-", fold(Op::Sub));
  interp.defineFunction("*", fold(Op::Mul));
  interp.defineFunction("/", fold(Op::Div));
  interp.defineFunction("rem", fold(Op::Rem));
  interp.defineFunction("1+", [](Interpreter&, Args& a) { return increment(a, 1); });
  interp.defineFunction("1-", [](Interpreter&, Args& a) { return increment(a, -1); });
  interp.defineFunction("abs", absOf);
  interp.defineFunction("sqrt", sqrtOf);
  interp.defineFunction("sin", realFunction([](double x) { return std::sin(x); }));
  interp.defineFunction("cos", realFunction([](double x) { return std::cos(x); }));
  interp.defineFunction("exp", realFunction([](double x) { return std::exp(x); }));
  interp.defineFunction("log", logOf);
  interp.defineFunction("atan", atanOf);
  interp.defineFunction("expt", exptOf);
  interp.defineFunction("fix", fixOf);
  interp.defineFunction("float", realFunction([](double x) { return x; }));
  interp.defineFunction("max", extreme(/*wantMax=*/true));
  interp.defineFunction("min", extreme(/*wantMax=*/false));
}

}  // namespace nbemu::lisp
