// List functions: access, building, search, and mapping.
#include <string>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/value_compare.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

Value carOf(const Value& v) {
  if (!v.isList()) badArgType("consp", v);
  return v.car();
}

Value cdrOf(const Value& v) {
  if (!v.isList()) badArgType("consp", v);
  return v.cdr();
}

// "cadr" and friends: apply the a/d letters right to left.
void defineAccessor(Interpreter& interp, const std::string& name) {
  const std::string path = name.substr(1, name.size() - 2);
  interp.defineFunction(name, [path](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    Value v = args[0];
    for (auto it = path.rbegin(); it != path.rend(); ++it) v = *it == 'a' ? carOf(v) : cdrOf(v);
    return v;
  });
}

Value nthOf(Interpreter&, Args& args) {
  checkArgCount(args, 2, 2);
  std::int32_t n = intArg(args[0]);
  listArg(args[1]);
  if (n < 0) return Value();
  Value rest = args[1];
  for (; n > 0 && rest.isCons(); --n) rest = rest.cdr();
  return rest.car();
}

Value lastOf(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  listArg(args[0]);
  Value rest = args[0];
  while (rest.cdr().isCons()) rest = rest.cdr();
  return rest.car();
}

Value lengthOf(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  return makeInt(static_cast<std::int32_t>(listItems(args[0]).size()));
}

Value appendLists(Interpreter&, Args& args) {
  if (args.empty()) return Value();
  std::vector<Value> items;
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    for (Value& v : listItems(args[i])) items.push_back(std::move(v));
  listArg(args.back());
  // The last list is shared, not copied, as in every LISP.
  Value result = args.back();
  for (auto it = items.rbegin(); it != items.rend(); ++it) result = cons(*it, std::move(result));
  return result;
}

Value reverseList(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  Value result;
  for (Value& v : listItems(args[0])) result = cons(std::move(v), std::move(result));
  return result;
}

Value assocOf(Interpreter&, Args& args) {
  checkArgCount(args, 2, 2);
  listArg(args[1]);
  for (Value rest = args[1]; rest.isCons(); rest = rest.cdr()) {
    Value entry = rest.car();
    if (entry.isCons() && lispEqual(entry.car(), args[0], 0.0)) return entry;
  }
  return Value();
}

Value memberOf(Interpreter&, Args& args) {
  checkArgCount(args, 2, 2);
  listArg(args[1]);
  for (Value rest = args[1]; rest.isCons(); rest = rest.cdr())
    if (lispEqual(rest.car(), args[0], 0.0)) return rest;
  return Value();
}

// Every element equal to oldItem replaced by newItem, in sublists too.
Value substIn(const Value& newItem, const Value& oldItem, const Value& tree, int depth) {
  if (lispEqual(tree, oldItem, 0.0)) return newItem;
  if (!tree.isCons()) return tree;
  if (depth > kMaxCompareDepth) throw LispError("subst: list nested too deeply");
  std::vector<Value> items;
  Value rest = tree;
  for (; rest.isCons(); rest = rest.cdr())
    items.push_back(substIn(newItem, oldItem, rest.car(), depth + 1));
  Value result = substIn(newItem, oldItem, rest, depth + 1);
  for (auto it = items.rbegin(); it != items.rend(); ++it) result = cons(*it, std::move(result));
  return result;
}

Value substOf(Interpreter&, Args& args) {
  checkArgCount(args, 3, 3);
  return substIn(args[0], args[1], args[2], 0);
}

Value mapcarOf(Interpreter& in, Args& args) {
  checkArgCount(args, 2, kAnyCount);
  std::vector<Value> lists(args.begin() + 1, args.end());
  for (const Value& l : lists) listArg(l);
  std::vector<Value> results;
  for (;;) {
    std::vector<Value> callArgs;
    for (Value& l : lists) {
      if (!l.isCons()) return makeList(results);
      callArgs.push_back(l.car());
      l = l.cdr();
    }
    results.push_back(in.apply(args[0], callArgs));
  }
}

Value applyOf(Interpreter& in, Args& args) {
  checkArgCount(args, 2, 2);
  std::vector<Value> callArgs = listItems(args[1]);
  return in.apply(args[0], callArgs);
}

}  // namespace

void installListBuiltins(Interpreter& interp) {
  interp.defineFunction("car", [](Interpreter&, Args& a) {
    checkArgCount(a, 1, 1);
    return carOf(a[0]);
  });
  interp.defineFunction("cdr", [](Interpreter&, Args& a) {
    checkArgCount(a, 1, 1);
    return cdrOf(a[0]);
  });
  for (const char* name : {"caar", "cadr", "cdar", "cddr", "caddr", "cadar", "caadr", "cdddr",
                           "cddar", "cdadr", "caaar", "cdaar"})
    defineAccessor(interp, name);
  interp.defineFunction("nth", nthOf);
  interp.defineFunction("last", lastOf);
  interp.defineFunction("length", lengthOf);
  interp.defineFunction("list", [](Interpreter&, Args& a) { return makeList(a); });
  interp.defineFunction("cons", [](Interpreter&, Args& a) {
    checkArgCount(a, 2, 2);
    return cons(a[0], a[1]);
  });
  interp.defineFunction("append", appendLists);
  interp.defineFunction("reverse", reverseList);
  interp.defineFunction("assoc", assocOf);
  interp.defineFunction("member", memberOf);
  interp.defineFunction("subst", substOf);
  interp.defineFunction("mapcar", mapcarOf);
  interp.defineFunction("apply", applyOf);
}

}  // namespace nbemu::lisp
