// Comparisons of numbers and strings, the equalities, and type predicates.
#include <optional>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/value_compare.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

Value truth(bool b) {
  return b ? t() : nil();
}

// <0, 0 or >0; nullopt when unordered (a NaN). Numbers compare with
// numbers, strings with strings.
std::optional<int> order(const Value& a, const Value& b) {
  if (a.isString()) {
    const int c = a.asString().compare(stringArg(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  numberArg(a);
  numberArg(b);
  if (a.isInt() && b.isInt()) return a.asInt() < b.asInt() ? -1 : (a.asInt() > b.asInt() ? 1 : 0);
  const double x = a.asNumber();
  const double y = b.asNumber();
  if (x < y) return -1;
  if (x > y) return 1;
  if (x == y) return 0;
  return std::nullopt;
}

// Each successive pair must satisfy test.
template <typename Test>
Builtin chain(Test test) {
  return [test](Interpreter&, Args& args) {
    checkArgCount(args, 1, kAnyCount);
    bool all = true;
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      const std::optional<int> o = order(args[i], args[i + 1]);  // checks every type
      all = all && test(o);
    }
    if (args.size() == 1) order(args[0], args[0]);
    return truth(all);
  };
}

Builtin predicate(bool (*test)(const Value&)) {
  return [test](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    return truth(test(args[0]));
  };
}

Value equalOf(Interpreter&, Args& args) {
  checkArgCount(args, 2, 3);
  const double fuzz = args.size() == 3 ? numberArg(args[2]) : 0.0;
  return truth(lispEqual(args[0], args[1], fuzz));
}

}  // namespace

void installCompareBuiltins(Interpreter& interp) {
  interp.defineFunction("=", chain([](std::optional<int> o) { return o && *o == 0; }));
  interp.defineFunction("/=", chain([](std::optional<int> o) { return !o || *o != 0; }));
  interp.defineFunction("<", chain([](std::optional<int> o) { return o && *o < 0; }));
  interp.defineFunction(">", chain([](std::optional<int> o) { return o && *o > 0; }));
  interp.defineFunction("<=", chain([](std::optional<int> o) { return o && *o <= 0; }));
  interp.defineFunction(">=", chain([](std::optional<int> o) { return o && *o >= 0; }));
  interp.defineFunction("eq", [](Interpreter&, Args& a) {
    checkArgCount(a, 2, 2);
    return truth(lispEq(a[0], a[1]));
  });
  interp.defineFunction("equal", equalOf);
  const auto isNil = [](const Value& v) { return v.isNil(); };
  interp.defineFunction("not", predicate(isNil));
  interp.defineFunction("null", predicate(isNil));
  interp.defineFunction("atom", predicate([](const Value& v) { return !v.isCons(); }));
  interp.defineFunction("listp", predicate([](const Value& v) { return v.isList(); }));
  interp.defineFunction("numberp", predicate([](const Value& v) { return v.isNumber(); }));
  interp.defineFunction("minusp", predicate([](const Value& v) { return numberArg(v) < 0.0; }));
  interp.defineFunction("zerop", predicate([](const Value& v) { return numberArg(v) == 0.0; }));
}

}  // namespace nbemu::lisp
