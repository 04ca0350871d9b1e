// The string functions of the vl- family. Positions are 0-based, as the
// host counts them in this family (substr counts from 1).
#include <algorithm>
#include <cctype>
#include <string>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/printer.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

std::size_t startArg(const Args& args, std::size_t i) {
  if (args.size() <= i || args[i].isNil()) return 0;
  const std::int32_t n = intArg(args[i]);
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}

Value indexOrNil(std::size_t pos) {
  return pos == std::string::npos ? Value() : makeInt(static_cast<std::int32_t>(pos));
}

// (vl-string-search pattern string [start])
Value stringSearch(Interpreter&, Args& args) {
  checkArgCount(args, 2, 3);
  const std::string& pattern = stringArg(args[0]);
  const std::string& s = stringArg(args[1]);
  const std::size_t start = startArg(args, 2);
  return indexOrNil(start > s.size() ? std::string::npos : s.find(pattern, start));
}

// (vl-string-subst new pattern string [start]): the first occurrence only.
Value stringSubst(Interpreter&, Args& args) {
  checkArgCount(args, 3, 4);
  const std::string& replacement = stringArg(args[0]);
  const std::string& pattern = stringArg(args[1]);
  std::string s = stringArg(args[2]);
  const std::size_t start = startArg(args, 3);
  const std::size_t at = start > s.size() ? std::string::npos : s.find(pattern, start);
  if (at != std::string::npos) s.replace(at, pattern.size(), replacement);
  return makeString(std::move(s));
}

Builtin trim(bool left, bool right) {
  return [left, right](Interpreter&, Args& args) {
    checkArgCount(args, 2, 2);
    const std::string& set = stringArg(args[0]);
    const std::string& s = stringArg(args[1]);
    std::size_t from = 0, to = s.size();
    if (left) from = std::min(s.find_first_not_of(set), s.size());
    if (right) {
      const std::size_t last = s.find_last_not_of(set);
      to = last == std::string::npos ? from : last + 1;
    }
    return makeString(to > from ? s.substr(from, to - from) : std::string());
  };
}

// (vl-string-translate from to string): each character of from becomes the
// one at its place in to (kept when to is shorter).
Value stringTranslate(Interpreter&, Args& args) {
  checkArgCount(args, 3, 3);
  const std::string& from = stringArg(args[0]);
  const std::string& to = stringArg(args[1]);
  std::string s = stringArg(args[2]);
  for (char& c : s) {
    const std::size_t at = from.find(c);
    if (at != std::string::npos && at < to.size()) c = to[at];
  }
  return makeString(std::move(s));
}

// (vl-string-position code string [start [from-end]])
Value stringPosition(Interpreter&, Args& args) {
  checkArgCount(args, 2, 4);
  const char c = static_cast<char>(intArg(args[0]) & 0xFF);
  const std::string& s = stringArg(args[1]);
  const std::size_t start = startArg(args, 2);
  if (args.size() == 4 && !args[3].isNil()) {
    if (s.empty()) return Value();
    return indexOrNil(s.rfind(c, start == 0 ? std::string::npos : start));
  }
  return indexOrNil(start >= s.size() ? std::string::npos : s.find(c, start));
}

Value stringToList(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  std::vector<Value> codes;
  for (char c : stringArg(args[0])) codes.push_back(makeInt(static_cast<unsigned char>(c)));
  return makeList(codes);
}

Value listToString(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  std::string s;
  for (const Value& v : listItems(args[0])) s += static_cast<char>(intArg(v) & 0xFF);
  return makeString(std::move(s));
}

Value stringElt(Interpreter&, Args& args) {
  checkArgCount(args, 2, 2);
  const std::string& s = stringArg(args[0]);
  const std::int32_t i = intArg(args[1]);
  if (i < 0 || static_cast<std::size_t>(i) >= s.size())
    badArgValue("string position out of range " + std::to_string(i));
  return makeInt(static_cast<unsigned char>(s[static_cast<std::size_t>(i)]));
}

// (vl-string-mismatch a b [posA posB ignoreCase]): the length of the
// common prefix from the positions given.
Value stringMismatch(Interpreter&, Args& args) {
  checkArgCount(args, 2, 5);
  const std::string& a = stringArg(args[0]);
  const std::string& b = stringArg(args[1]);
  std::size_t i = startArg(args, 2), j = startArg(args, 3);
  const bool fold = args.size() == 5 && !args[4].isNil();
  std::int32_t n = 0;
  for (; i < a.size() && j < b.size(); ++i, ++j, ++n) {
    char x = a[i], y = b[j];
    if (fold) {
      x = static_cast<char>(std::toupper(static_cast<unsigned char>(x)));
      y = static_cast<char>(std::toupper(static_cast<unsigned char>(y)));
    }
    if (x != y) break;
  }
  return makeInt(n);
}

Builtin printedAs(std::string (*format)(const Value&)) {
  return [format](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    return makeString(format(args[0]));
  };
}

}  // namespace

void installVlStringBuiltins(Interpreter& interp) {
  interp.defineFunction("vl-string-search", stringSearch);
  interp.defineFunction("vl-string-subst", stringSubst);
  interp.defineFunction("vl-string-trim", trim(true, true));
  interp.defineFunction("vl-string-left-trim", trim(true, false));
  interp.defineFunction("vl-string-right-trim", trim(false, true));
  interp.defineFunction("vl-string-translate", stringTranslate);
  interp.defineFunction("vl-string-position", stringPosition);
  interp.defineFunction("vl-string->list", stringToList);
  interp.defineFunction("vl-list->string", listToString);
  interp.defineFunction("vl-string-elt", stringElt);
  interp.defineFunction("vl-string-mismatch", stringMismatch);
  interp.defineFunction("vl-princ-to-string", printedAs(princ));
  interp.defineFunction("vl-prin1-to-string", printedAs(prin1));
  interp.defineFunction("vl-symbol-name", [](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    if (!args[0].isSymbol()) badArgType("symbolp", args[0]);
    return makeString(args[0].symbolName());
  });
  interp.defineFunction("vl-symbol-value", [](Interpreter& in, Args& args) {
    checkArgCount(args, 1, 1);
    if (!args[0].isSymbol()) badArgType("symbolp", args[0]);
    return args[0].isT() ? t() : in.getVariable(args[0].symbolName());
  });
}

}  // namespace nbemu::lisp
