#include "tests/support/transcript_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace nbtest {

namespace {

bool isDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool partOfWord(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
}

// The length of a real written as digits '.' digits [e[+-]digits] at at, 0
// when there is none. Entity names are hex without a point, so never match.
std::size_t realLength(const std::string& s, std::size_t at) {
  std::size_t i = at;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i == at || i + 1 >= s.size() || s[i] != '.' || !isDigit(s[i + 1])) return 0;
  ++i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) ++j;
      i = j;
    }
  }
  if (i < s.size() && partOfWord(s[i])) return 0;
  return i - at;
}

int significantDigits(const std::string& real) {
  int digits = 0;
  bool leading = true;
  for (char c : real) {
    if (c == 'e' || c == 'E') break;
    if (!isDigit(c)) continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

std::string rounded(const std::string& real) {
  double value = std::strtod(real.c_str(), nullptr);
  if (std::fabs(value) < kTranscriptZero) return "0.0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", kTranscriptDigits, value);
  std::string out = buf;
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace

std::string normaliseReals(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = (i == 0 || !partOfWord(text[i - 1])) ? realLength(text, i) : 0;
    if (n == 0) {
      out += text[i++];
      continue;
    }
    std::string real = text.substr(i, n);
    bool negative = !out.empty() && out.back() == '-';
    if (significantDigits(real) <= kTranscriptDigits) {
      out += real;
    } else {
      std::string r = rounded(real);
      // A tiny negative real becomes 0.0, not -0.0.
      if (negative && r == "0.0") out.pop_back();
      out += r;
    }
    i += n;
  }
  return out;
}

std::string lineDifference(const std::string& expected, const std::string& actual) {
  std::vector<std::string> a = linesOf(expected), b = linesOf(actual);
  // Longest common subsequence of lines, then a walk along it.
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;)
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::ostringstream out;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i;
      ++j;
    } else if (j == b.size() || (i < a.size() && common[i + 1][j] >= common[i][j + 1])) {
      out << "-" << (i + 1) << ": " << a[i] << "\n";
      ++i;
    } else {
      out << "+" << (j + 1) << ": " << b[j] << "\n";
      ++j;
    }
  }
  // A missing or extra newline at the end shows too.
  if (out.tellp() == 0 && expected != actual)
    out << "(the texts differ only in their final newline)\n";
  return out.str();
}

}  // namespace nbtest
