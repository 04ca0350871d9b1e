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

// |x| with precision decimals, halves rounded away from zero as the host
// rounds (printf would round an exact half to even: 2.5 -> "2").
std::string fixedDigits(double magnitude, int precision) {
  const double scale = std::pow(10.0, precision);
  const double scaled = std::round(magnitude * scale);
  char buf[400];
  if (scaled < 9.0e15) {  // exact in a double and in 64 bits
    const auto n = static_cast<std::uint64_t>(scaled);
    const auto unit = static_cast<std::uint64_t>(scale);
    if (precision == 0)
      std::snprintf(buf, sizeof buf, "%" PRIu64, n);
    else
      std::snprintf(buf, sizeof buf, "%" PRIu64 ".%0*" PRIu64, n / unit, precision, n % unit);
  } else {
    std::snprintf(buf, sizeof buf, "%.*f", precision, magnitude);
  }
  return buf;
}

bool allZeroDigits(const std::string& s) {
  for (char c : s)
    if (c >= '1' && c <= '9') return false;
  return true;
}

std::string decimalText(double x, int precision) {
  const std::string digits = fixedDigits(std::fabs(x), precision);
  return (x < 0 && !allZeroDigits(digits) ? "-" : "") + digits;
}

// Mode 1: "3.1416E+00".
std::string scientificText(double x, int precision) {
  const double magnitude = std::fabs(x);
  int exponent = 0;
  std::string mantissa;
  if (magnitude == 0.0) {
    mantissa = fixedDigits(0.0, precision);
  } else {
    exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // Below 1e-300 scale in two steps: 10^-320 itself underflows to 0.
    double m = exponent < -300 ? magnitude * 1e100 / std::pow(10.0, exponent + 100)
                               : magnitude / std::pow(10.0, exponent);
    if (m >= 10.0) {  // log10 and pow are not exact
      m /= 10.0;
      ++exponent;
    }
    if (m < 1.0) {
      m *= 10.0;
      --exponent;
    }
    mantissa = fixedDigits(m, precision);
    if (mantissa.compare(0, 2, "10") == 0) {  // 9.99996 rounded up to 10.0000
      mantissa = fixedDigits(m / 10.0, precision);
      ++exponent;
    }
  }
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return (x < 0 && !allZeroDigits(mantissa) ? "-" : "") + mantissa + exp;
}

Value rtosOf(Interpreter&, Args& args) {
  checkArgCount(args, 1, 3);
  const double x = numberArg(args[0]);
  const std::int32_t mode = args.size() > 1 ? intArg(args[1]) : 2;
  const std::int32_t precision = args.size() > 2 ? intArg(args[2]) : 4;
  if (precision < 0 || precision > 15)
    badArgValue("rtos precision " + std::to_string(precision) + " (0 to 15)");
  if (!std::isfinite(x)) return makeString(formatReal(x));
  if (mode == 1) return makeString(scientificText(x, precision));
  if (mode == 2) return makeString(decimalText(x, precision));
  badArgValue("rtos mode " + std::to_string(mode) + " (1 scientific and 2 decimal only)");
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
  interp.defineFunction("rtos", rtosOf);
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
