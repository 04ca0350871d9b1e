#include "emulator/lisp/units_text.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "emulator/lisp/printer.h"

namespace nbemu::lisp {

namespace {

constexpr double kPi = 3.14159265358979323846;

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

std::string signed_(double x, const std::string& digits) {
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
  return signed_(x, mantissa) + exp;
}

// Whole units and a fraction in steps of 1/2^precision, reduced: "5 1/2",
// "5", "1/4".
std::string fractionText(double magnitude, int precision, const char* joiner) {
  const std::int64_t denominator = std::int64_t{1} << std::min(precision, 8);
  auto steps =
      static_cast<std::int64_t>(std::llround(magnitude * static_cast<double>(denominator)));
  const std::int64_t whole = steps / denominator;
  std::int64_t numerator = steps % denominator;
  std::int64_t d = denominator;
  while (numerator != 0 && numerator % 2 == 0) {
    numerator /= 2;
    d /= 2;
  }
  if (numerator == 0) return std::to_string(whole);
  std::string part = std::to_string(numerator) + "/" + std::to_string(d);
  return whole == 0 ? part : std::to_string(whole) + joiner + part;
}

// Modes 3 and 4: feet and inches, the inches rounded first so that 11.9999
// inches become a foot.
std::string feetInchesText(double x, int mode, int precision) {
  const double magnitude = std::fabs(x);
  auto feet = static_cast<std::int64_t>(std::floor(magnitude / 12.0));
  double inches = magnitude - static_cast<double>(feet) * 12.0;
  std::string inchText =
      mode == 3 ? fixedDigits(inches, precision) : fractionText(inches, precision, " ");
  if (std::atof(inchText.c_str()) >= 12.0 && inchText.find('/') == std::string::npos) {
    ++feet;
    inches = 0.0;
    inchText = mode == 3 ? fixedDigits(0.0, precision) : std::string("0");
  }
  const bool zeroInches = allZeroDigits(inchText);
  std::string text;
  if (feet != 0) text = std::to_string(feet) + "'";
  if (!zeroInches || feet == 0) text += (feet != 0 ? "-" : "") + inchText + "\"";
  return (x < 0 && !(feet == 0 && zeroInches) ? "-" : "") + text;
}

std::string dmsText(double degrees, int precision) {
  if (precision == 0) return fixedDigits(degrees, 0) + "d";
  double seconds = std::round(degrees * 3600.0 * std::pow(10.0, std::max(0, precision - 4))) /
                   std::pow(10.0, std::max(0, precision - 4));
  if (precision <= 2) seconds = std::round(degrees * 60.0) * 60.0;
  auto d = static_cast<std::int64_t>(std::floor(seconds / 3600.0 + 1e-9));
  seconds -= static_cast<double>(d) * 3600.0;
  auto m = static_cast<std::int64_t>(std::floor(seconds / 60.0 + 1e-9));
  seconds -= static_cast<double>(m) * 60.0;
  if (seconds < 0) seconds = 0;
  std::string text = std::to_string(d) + "d" + std::to_string(m) + "'";
  if (precision <= 2) return text;
  return text + fixedDigits(seconds, std::max(0, precision - 4)) + "\"";
}

double normalizedAngle(double radians) {
  double a = std::fmod(radians, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  return a;
}

// "N 45d0'0\" E": the angle from north or south toward east or west.
std::string bearingText(double radians, int precision) {
  const double a = normalizedAngle(radians);
  const double degrees = a * 180.0 / kPi;
  const double eps = 1e-10;
  if (std::fabs(degrees) < eps || std::fabs(degrees - 360) < eps) return "E";
  if (std::fabs(degrees - 90) < eps) return "N";
  if (std::fabs(degrees - 180) < eps) return "W";
  if (std::fabs(degrees - 270) < eps) return "S";
  const bool north = degrees < 180;
  const bool east = degrees < 90 || degrees > 270;
  double fromAxis = north ? std::fabs(90 - degrees) : std::fabs(270 - degrees);
  return std::string(north ? "N " : "S ") + dmsText(fromAxis, precision) + (east ? " E" : " W");
}

// ---- Reading -------------------------------------------------------------------

// A number at text[pos] (sign, digits, point, exponent); moves pos past it.
std::optional<double> numberAt(const std::string& text, std::size_t& pos) {
  const char* start = text.c_str() + pos;
  char* end = nullptr;
  const double v = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  // strtod takes "inf", "nan" and hex, which the host does not.
  for (const char* c = start; c < end; ++c)
    if (!(std::isdigit(static_cast<unsigned char>(*c)) || *c == '.' || *c == '-' || *c == '+' ||
          *c == 'e' || *c == 'E'))
      return std::nullopt;
  pos += static_cast<std::size_t>(end - start);
  return v;
}

std::string trimmed(const std::string& s) {
  const auto from = s.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

// "5", "5.5", "1/2", "5 1/2", "5-1/2".
std::optional<double> fractionalNumber(const std::string& text) {
  std::size_t pos = 0;
  auto first = numberAt(text, pos);
  if (!first) return std::nullopt;
  if (pos == text.size()) return first;
  if (text[pos] == '/') {
    ++pos;
    auto d = numberAt(text, pos);
    if (!d || *d == 0 || pos != text.size()) return std::nullopt;
    return *first / *d;
  }
  if (text[pos] != ' ' && text[pos] != '-') return std::nullopt;
  ++pos;
  auto n = numberAt(text, pos);
  if (!n || pos >= text.size() || text[pos] != '/') return std::nullopt;
  ++pos;
  auto d = numberAt(text, pos);
  if (!d || *d == 0 || pos != text.size()) return std::nullopt;
  const double whole = std::fabs(*first) + *n / *d;
  return *first < 0 ? -whole : whole;
}

// Feet and inches: 1'-5.5", 1'5-1/2", 2', 5.5", 17.5 (inches).
std::optional<double> feetInches(const std::string& raw) {
  std::string text = trimmed(raw);
  bool negative = false;
  if (!text.empty() && text[0] == '-' && text.find('\'') != std::string::npos) {
    negative = true;
    text = text.substr(1);
  }
  double total = 0;
  const auto quote = text.find('\'');
  if (quote != std::string::npos) {
    std::size_t pos = 0;
    auto feet = numberAt(text, pos);
    if (!feet || pos != quote) return std::nullopt;
    total = *feet * 12.0;
    text = text.substr(quote + 1);
    if (!text.empty() && text[0] == '-') text = text.substr(1);
  }
  if (!text.empty() && text.back() == '"') text.pop_back();
  text = trimmed(text);
  if (!text.empty()) {
    auto inches = fractionalNumber(text);
    if (!inches) return std::nullopt;
    total += *inches;
  } else if (quote == std::string::npos) {
    return std::nullopt;
  }
  return negative ? -total : total;
}

// Degrees, minutes and seconds: 45d30'15.5", 45d, 45.5.
std::optional<double> dmsDegrees(const std::string& text) {
  std::size_t pos = 0;
  auto d = numberAt(text, pos);
  if (!d) return std::nullopt;
  if (pos == text.size()) return d;
  if (text[pos] != 'd' && text[pos] != 'D') return std::nullopt;
  double degrees = std::fabs(*d);
  ++pos;
  if (pos < text.size()) {
    auto m = numberAt(text, pos);
    if (!m || pos >= text.size() || text[pos] != '\'') return std::nullopt;
    degrees += *m / 60.0;
    ++pos;
    if (pos < text.size()) {
      auto s = numberAt(text, pos);
      if (!s || pos >= text.size() || text[pos] != '"' || pos + 1 != text.size())
        return std::nullopt;
      degrees += *s / 3600.0;
    }
  }
  return *d < 0 ? -degrees : degrees;
}

}  // namespace

bool lengthModeValid(int mode) {
  return mode >= 1 && mode <= 5;
}
bool angleModeValid(int mode) {
  return mode >= 0 && mode <= 4;
}

std::string formatLength(double x, int mode, int precision) {
  if (!std::isfinite(x)) return formatReal(x);
  switch (mode) {
    case 1:
      return scientificText(x, precision);
    case 3:
    case 4:
      return feetInchesText(x, mode, precision);
    case 5: {
      const std::string text = fractionText(std::fabs(x), precision, " ");
      return (x < 0 && text != "0" ? "-" : "") + text;
    }
    default:
      return signed_(x, fixedDigits(std::fabs(x), precision));
  }
}

std::string formatAngle(double radians, int mode, int precision) {
  if (!std::isfinite(radians)) return formatReal(radians);
  const double a = normalizedAngle(radians);
  const double degrees = a * 180.0 / kPi;
  std::string text;
  switch (mode) {
    case 1:
      return dmsText(degrees, precision);
    case 2:
      return fixedDigits(a * 200.0 / kPi, precision) + "g";
    case 3:
      return fixedDigits(a, precision) + "r";
    case 4:
      return bearingText(radians, precision);
    default:
      return fixedDigits(degrees, precision);
  }
}

std::optional<double> parseLength(const std::string& raw, int mode) {
  const std::string text = trimmed(raw);
  if (text.empty()) return std::nullopt;
  if (mode == 3 || mode == 4) return feetInches(text);
  if (mode == 5) return fractionalNumber(text);
  std::size_t pos = 0;
  auto v = numberAt(text, pos);
  if (!v || pos != text.size()) return std::nullopt;
  return v;
}

std::optional<double> parseAngle(const std::string& raw, int mode) {
  std::string text = trimmed(raw);
  if (text.empty()) return std::nullopt;
  auto toRadians = [](double degrees) { return degrees * kPi / 180.0; };
  switch (mode) {
    case 1: {
      auto d = dmsDegrees(text);
      return d ? std::optional<double>(toRadians(*d)) : std::nullopt;
    }
    case 2:
    case 3: {
      const char unit = mode == 2 ? 'g' : 'r';
      if (!text.empty() && std::tolower(static_cast<unsigned char>(text.back())) == unit)
        text.pop_back();
      std::size_t pos = 0;
      auto v = numberAt(text, pos);
      if (!v || pos != text.size()) return std::nullopt;
      return mode == 2 ? *v * kPi / 200.0 : *v;
    }
    case 4: {
      const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      if (text.size() == 1) {
        if (first == 'E') return 0.0;
        if (first == 'N') return kPi / 2;
        if (first == 'W') return kPi;
        if (first == 'S') return 3 * kPi / 2;
        return std::nullopt;
      }
      const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
      if ((first != 'N' && first != 'S') || (last != 'E' && last != 'W')) return std::nullopt;
      auto d = dmsDegrees(trimmed(text.substr(1, text.size() - 2)));
      if (!d) return std::nullopt;
      const double axis = first == 'N' ? 90.0 : 270.0;
      const bool towardsEast = last == 'E';
      const double degrees = (first == 'N') == towardsEast ? axis - *d : axis + *d;
      return toRadians(degrees);
    }
    default: {
      auto d = dmsDegrees(text);
      return d ? std::optional<double>(toRadians(*d)) : std::nullopt;
    }
  }
}

}  // namespace nbemu::lisp
