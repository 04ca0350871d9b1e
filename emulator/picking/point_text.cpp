#include "emulator/picking/point_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace nbemu {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// [sign] (digits [. [digits]] | . digits) [(e|E) [sign] digits]: the whole
// of text, so that strtod's extras (hex, "inf", "nan") are not accepted.
bool isDecimalNumber(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto digits = [&] {
    std::size_t start = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - start;
  };
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t whole = digits();
  std::size_t fraction = 0;
  if (i < n && text[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (whole + fraction == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == n;
}

std::optional<double> parseCoordinate(std::string text) {
  std::size_t first = 0;
  while (first < text.size() && isBlank(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && isBlank(text[last - 1])) --last;
  text = text.substr(first, last - first);
  if (!isDecimalNumber(text)) return std::nullopt;
  errno = 0;
  double value = std::strtod(text.c_str(), nullptr);
  // Out of range (1e999) is no coordinate; underflow to 0 is harmless.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string formatNumber(double v) {
  char buffer[32];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, v);
    if (std::strtod(buffer, nullptr) == v) break;
  }
  return buffer;
}

}  // namespace

std::optional<double> parseNumberText(const std::string& text) {
  return parseCoordinate(text);
}

std::optional<AcGePoint3d> parsePointText(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  double xyz[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::optional<double> v = parseCoordinate(parts[i]);
    if (!v) return std::nullopt;
    xyz[i] = *v;
  }
  return AcGePoint3d(xyz[0], xyz[1], xyz[2]);
}

std::string formatPointText(const AcGePoint3d& point) {
  return formatNumber(point.x) + "," + formatNumber(point.y) + "," + formatNumber(point.z);
}

std::optional<AcGePoint3d> pointOfLispList(const lisp::Value& value) {
  auto items = value.listElements();
  if (!items || items->size() < 2 || items->size() > 3) return std::nullopt;
  double xyz[3] = {0, 0, 0};
  for (std::size_t i = 0; i < items->size(); ++i) {
    if (!(*items)[i].isNumber()) return std::nullopt;
    xyz[i] = (*items)[i].asNumber();
  }
  return AcGePoint3d(xyz[0], xyz[1], xyz[2]);
}

}  // namespace nbemu
