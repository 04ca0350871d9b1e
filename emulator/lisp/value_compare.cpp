#include "emulator/lisp/value_compare.h"

#include <cmath>

#include "emulator/lisp/lisp_error.h"

namespace nbemu::lisp {

namespace {

bool atomsEqual(const Value& a, const Value& b, double fuzz) {
  if (a.isNumber() && b.isNumber()) return std::fabs(a.asNumber() - b.asNumber()) <= fuzz;
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Nil:
      return true;
    case Kind::Symbol:
      return a.symbolName() == b.symbolName();
    case Kind::String:
      return a.asString() == b.asString();
    case Kind::Ename:
      return a.ename() == b.ename();
    case Kind::PickSet:
      return a.pickSet() == b.pickSet();
    default:
      return a.sameObject(b);
  }
}

bool equalAt(const Value& a, const Value& b, double fuzz, int depth) {
  if (depth > kMaxCompareDepth) throw LispError("equal: list nested too deeply");
  Value x = a;
  Value y = b;
  while (x.isCons() && y.isCons()) {
    if (x.sameObject(y)) return true;  // a shared tail
    if (!equalAt(x.car(), y.car(), fuzz, depth + 1)) return false;
    x = x.cdr();
    y = y.cdr();
  }
  if (x.isCons() || y.isCons()) return false;
  return atomsEqual(x, y, fuzz);
}

}  // namespace

bool lispEq(const Value& a, const Value& b) {
  if (a.sameObject(b)) return true;
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Symbol:
      return a.symbolName() == b.symbolName();
    case Kind::Int:
      return a.asInt() == b.asInt();
    case Kind::Real:
      return a.asReal() == b.asReal();
    case Kind::Ename:
      return a.ename() == b.ename();
    case Kind::PickSet:
      return a.pickSet() == b.pickSet();
    default:
      return false;  // strings, conses and functions: identity only
  }
}

bool lispEqual(const Value& a, const Value& b, double fuzz) {
  return equalAt(a, b, fuzz, 0);
}

}  // namespace nbemu::lisp
