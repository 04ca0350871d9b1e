// The list functions of the vl- family, and acad_strlsort.
#include <algorithm>
#include <cctype>
#include <string>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/value_compare.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

bool holds(Interpreter& in, const Value& fn, const Value& item) {
  std::vector<Value> callArgs{item};
  return !in.apply(fn, callArgs).isNil();
}

Builtin removeIf(bool keepMatches) {
  return [keepMatches](Interpreter& in, Args& args) {
    checkArgCount(args, 2, 2);
    std::vector<Value> kept;
    for (const Value& item : listItems(args[1]))
      if (holds(in, args[0], item) == keepMatches) kept.push_back(item);
    return makeList(kept);
  };
}

// (vl-member-if fn list): the tail from the first item fn holds for.
Builtin memberIf(bool wanted) {
  return [wanted](Interpreter& in, Args& args) {
    checkArgCount(args, 2, 2);
    listItems(args[1]);
    for (Value rest = args[1]; rest.isCons(); rest = rest.cdr())
      if (holds(in, args[0], rest.car()) == wanted) return rest;
    return Value();
  };
}

// (vl-some fn list ...) and (vl-every fn list ...): fn over the lists in
// step, up to the shortest.
Builtin someOrEvery(bool every) {
  return [every](Interpreter& in, Args& args) {
    checkArgCount(args, 2, kAnyCount);
    std::vector<Value> lists(args.begin() + 1, args.end());
    for (const Value& l : lists) listArg(l);
    for (;;) {
      std::vector<Value> callArgs;
      for (Value& l : lists) {
        if (!l.isCons()) return every ? t() : Value();
        callArgs.push_back(l.car());
        l = l.cdr();
      }
      Value r = in.apply(args[0], callArgs);
      if (every && r.isNil()) return Value();
      if (!every && !r.isNil()) return r;
    }
  };
}

// A merge sort of indices: stable, and safe with a predicate that is not a
// strict order (std::sort may run off the range with one).
std::vector<std::size_t> sortedOrder(Interpreter& in, const std::vector<Value>& items,
                                     const Value& less) {
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<std::size_t> buffer(order.size());
  for (std::size_t width = 1; width < order.size(); width *= 2) {
    for (std::size_t lo = 0; lo < order.size(); lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, order.size());
      const std::size_t hi = std::min(lo + 2 * width, order.size());
      std::size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) {
        std::vector<Value> callArgs{items[order[b]], items[order[a]]};
        const bool bFirst = !in.apply(less, callArgs).isNil();
        buffer[out++] = bFirst ? order[b++] : order[a++];
      }
      while (a < mid) buffer[out++] = order[a++];
      while (b < hi) buffer[out++] = order[b++];
    }
    order.swap(buffer);
  }
  return order;
}

// (vl-sort list less): as the host, equal numbers and symbols appear once.
Value vlSort(Interpreter& in, Args& args) {
  checkArgCount(args, 2, 2);
  const std::vector<Value> items = listItems(args[0]);
  std::vector<Value> sorted;
  for (std::size_t i : sortedOrder(in, items, args[1])) {
    const Value& v = items[i];
    const bool atom = v.isNumber() || v.isSymbol();
    if (atom && !sorted.empty() && lispEq(sorted.back(), v)) continue;
    sorted.push_back(v);
  }
  return makeList(sorted);
}

Value vlSortI(Interpreter& in, Args& args) {
  checkArgCount(args, 2, 2);
  std::vector<Value> indices;
  for (std::size_t i : sortedOrder(in, listItems(args[0]), args[1]))
    indices.push_back(makeInt(static_cast<std::int32_t>(i)));
  return makeList(indices);
}

Value vlPosition(Interpreter&, Args& args) {
  checkArgCount(args, 2, 2);
  std::int32_t index = 0;
  for (const Value& item : listItems(args[1])) {
    if (lispEqual(item, args[0], 0.0)) return makeInt(index);
    ++index;
  }
  return Value();
}

Value vlRemove(Interpreter&, Args& args) {
  checkArgCount(args, 2, 2);
  std::vector<Value> kept;
  for (const Value& item : listItems(args[1]))
    if (!lispEqual(item, args[0], 0.0)) kept.push_back(item);
  return makeList(kept);
}

// (vl-list* a b ... tail): the last argument is the tail.
Value vlListStar(Interpreter&, Args& args) {
  checkArgCount(args, 1, kAnyCount);
  Value list = args.back();
  for (std::size_t i = args.size() - 1; i-- > 0;) list = cons(args[i], list);
  return list;
}

// (vl-list-length list): nil for a dotted list.
Value vlListLength(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  listArg(args[0]);
  auto items = args[0].listElements();
  return items ? makeInt(static_cast<std::int32_t>(items->size())) : Value();
}

// Alphabetical, capitals and small letters together; nil when the list is
// not one of strings.
Value acadStrlsort(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  auto items = args[0].listElements();
  if (!items) return Value();
  for (const Value& v : *items)
    if (!v.isString()) return Value();
  auto folded = [](const std::string& s) {
    std::string f = s;
    for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return f;
  };
  std::stable_sort(items->begin(), items->end(), [&](const Value& a, const Value& b) {
    const std::string fa = folded(a.asString()), fb = folded(b.asString());
    return fa != fb ? fa < fb : a.asString() < b.asString();
  });
  return makeList(*items);
}

Builtin predicate(bool (*test)(const Value&)) {
  return [test](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    return test(args[0]) ? t() : Value();
  };
}

}  // namespace

void installVlListBuiltins(Interpreter& interp) {
  interp.defineFunction("vl-remove-if", removeIf(/*keepMatches=*/false));
  interp.defineFunction("vl-remove-if-not", removeIf(/*keepMatches=*/true));
  interp.defineFunction("vl-remove", vlRemove);
  interp.defineFunction("vl-member-if", memberIf(true));
  interp.defineFunction("vl-member-if-not", memberIf(false));
  interp.defineFunction("vl-some", someOrEvery(/*every=*/false));
  interp.defineFunction("vl-every", someOrEvery(/*every=*/true));
  interp.defineFunction("vl-sort", vlSort);
  interp.defineFunction("vl-sort-i", vlSortI);
  interp.defineFunction("vl-position", vlPosition);
  interp.defineFunction("vl-list*", vlListStar);
  interp.defineFunction("vl-list-length", vlListLength);
  interp.defineFunction("vl-consp", predicate([](const Value& v) { return v.isCons(); }));
  interp.defineFunction("vl-symbolp",
                        predicate([](const Value& v) { return v.isSymbol() || v.isNil(); }));
  interp.defineFunction("acad_strlsort", acadStrlsort);
}

}  // namespace nbemu::lisp
