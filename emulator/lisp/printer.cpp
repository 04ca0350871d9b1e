#include "emulator/lisp/printer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace nbemu::lisp {

namespace {

// Lists nested deeper than this (only a program can build them) print as
// "..." so that printing never exhausts the stack.
constexpr int kMaxPrintDepth = 1000;

void appendEscaped(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\x1b':
        out += "\\e";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char octal[8];
          std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
          out += octal;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void appendFunction(std::string& out, const Function& fn) {
  switch (fn.kind) {
    case FunctionKind::Subr:
      out += "<Subr: ";
      break;
    case FunctionKind::USubr:
      out += "<USubr: ";
      break;
    case FunctionKind::ExRxSubr:
      out += "<ExRxSubr: ";
      break;
  }
  out += fn.name.empty() ? std::string("LAMBDA") : fn.name;
  out += '>';
}

void print(std::string& out, const Value& v, bool raw, int depth) {
  switch (v.kind()) {
    case Kind::Nil:
      out += "nil";
      return;
    case Kind::Symbol:
      out += v.symbolName();
      return;
    case Kind::Int:
      out += std::to_string(v.asInt());
      return;
    case Kind::Real:
      out += formatReal(v.asReal());
      return;
    case Kind::String:
      if (raw)
        out += v.asString();
      else
        appendEscaped(out, v.asString());
      return;
    case Kind::Ename: {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%x", static_cast<std::uint32_t>(v.ename()[0]));
      out += "<Entity name: ";
      out += hex;
      out += '>';
      return;
    }
    case Kind::PickSet:
      out += "<Selection set: " + std::to_string(v.pickSet()[0]) + ">";
      return;
    case Kind::Function:
      appendFunction(out, *v.function());
      return;
    case Kind::Object:
      out += v.object()->printed();
      return;
    case Kind::Cons:
      break;
  }
  if (depth >= kMaxPrintDepth) {
    out += "...";
    return;
  }
  out += '(';
  Value rest = v;
  bool first = true;
  while (rest.isCons()) {
    if (!first) out += ' ';
    first = false;
    print(out, rest.car(), raw, depth + 1);
    rest = rest.cdr();
  }
  if (!rest.isNil()) {
    out += " . ";
    print(out, rest, raw, depth + 1);
  }
  out += ')';
}

}  // namespace

// The shortest digits that read back to the same double, laid out as a
// person reads numbers: plain decimals for exponents from -5 to 15 (100000.0,
// 0.001), scientific beyond (6.123233995736766e-17, 1.0e+20); always with a
// decimal point.
std::string formatReal(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-1.#IND" : "1.#QNAN";
  if (std::isinf(v)) return v < 0 ? "-1.#INF" : "1.#INF";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, res.ptr);  // d[.ddd]e±XX
  const auto e = sci.find('e');
  const int exponent = std::stoi(sci.substr(e + 1));
  std::string sign = sci[0] == '-' ? "-" : "";
  std::string digits;
  for (char c : sci.substr(sign.size(), e - sign.size()))
    if (c != '.') digits += c;
  if (exponent < -5 || exponent > 15) {
    std::string mantissa = digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0");
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return sign + mantissa + exp;
  }
  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits)
      fixed = digits + std::string(intDigits - digits.size(), '0') + ".0";
    else
      fixed = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
  }
  return sign + fixed;
}

std::string prin1(const Value& v) {
  std::string out;
  print(out, v, /*raw=*/false, 0);
  return out;
}

std::string princ(const Value& v) {
  std::string out;
  print(out, v, /*raw=*/true, 0);
  return out;
}

}  // namespace nbemu::lisp
