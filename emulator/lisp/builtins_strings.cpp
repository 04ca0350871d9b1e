// String functions and the number <-> text conversions.
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/printer.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

// The longest prefix (after blanks) that reads as a number, as atoi and atof
// take it: "3.7abc" -> "3.7". Hex, "inf" and "nan" are not numbers here.
std::string numericPrefix(const std::string& s, bool allowReal) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  const std::size_t start = i;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i - from;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t count = digits();
  if (allowReal && i < s.size() && s[i] == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return "0";
  if (allowReal && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    const std::size_t mark = i++;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) i = mark;  // "1e" reads as 1
  }
  return s.substr(start, i - start);
}

Value atoiOf(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  const long long v = std::strtoll(numericPrefix(stringArg(args[0]), false).c_str(), nullptr, 10);
  constexpr long long lo = std::numeric_limits<std::int32_t>::min();
  constexpr long long hi = std::numeric_limits<std::int32_t>::max();
  return makeInt(static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v)));
}

Value atofOf(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  return makeReal(std::strtod(numericPrefix(stringArg(args[0]), true).c_str(), nullptr));
}

Value substrOf(Interpreter&, Args& args) {
  checkArgCount(args, 2, 3);
  const std::string& s = stringArg(args[0]);
  const std::int32_t start = intArg(args[1]);
  if (start < 1) badArgValue("positive: " + std::to_string(start));
  std::size_t length = std::string::npos;
  if (args.size() == 3) {
    const std::int32_t n = intArg(args[2]);
    if (n < 0) badArgValue("non-negative: " + std::to_string(n));
    length = static_cast<std::size_t>(n);
  }
  const auto from = static_cast<std::size_t>(start - 1);
  return makeString(from >= s.size() ? std::string() : s.substr(from, length));
}

Value strcaseOf(Interpreter&, Args& args) {
  checkArgCount(args, 1, 2);
  std::string s = stringArg(args[0]);
  const bool lower = args.size() == 2 && !args[1].isNil();
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(lower ? std::tolower(u) : std::toupper(u));
  }
  return makeString(std::move(s));
}

}  // namespace

void installStringBuiltins(Interpreter& interp) {
  interp.defineFunction("strcat", [](Interpreter&, Args& args) {
    std::string s;
    for (const Value& v : args) s += stringArg(v);
    return makeString(std::move(s));
  });
  interp.defineFunction("strlen", [](Interpreter&, Args& args) {
    std::size_t n = 0;
    for (const Value& v : args) n += stringArg(v).size();
    return makeInt(static_cast<std::int32_t>(n));
  });
  interp.defineFunction("substr", substrOf);
  interp.defineFunction("strcase", strcaseOf);
  interp.defineFunction("itoa", [](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    return makeString(std::to_string(intArg(args[0])));
  });
  interp.defineFunction("atoi", atoiOf);
  interp.defineFunction("atof", atofOf);
  interp.defineFunction("chr", [](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    const auto code = static_cast<char>(intArg(args[0]) & 0xFF);
    return makeString(code == 0 ? std::string() : std::string(1, code));
  });
  interp.defineFunction("ascii", [](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    const std::string& s = stringArg(args[0]);
    return makeInt(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
  });
}

}  // namespace nbemu::lisp
