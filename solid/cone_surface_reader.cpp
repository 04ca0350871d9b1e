#include "solid/cone_surface_reader.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "solid/result_chain.h"

namespace nb {

namespace {

const char kKeyword[] = "cone-surface";
constexpr std::size_t kKeywordLength = sizeof kKeyword - 1;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The next token's first character: the one after the next blank, or null
// at the end of the line.
const char* afterNextBlank(const char* at) {
  const char* blank = std::strchr(at, ' ');
  return blank ? blank + 1 : nullptr;
}

// The values of one record line, appended as (v1 ... v13). The attribute
// reference after the keyword is skipped unread; tokens starting with "I"
// (infinite bounds) do not count. A line that ends early gives the values
// it has.
int appendRecord(ResultChain& chain, const char* line) {
  if (!chain.addListBegin()) return 0;
  const char* at = std::strlen(line) > kKeywordLength ? line + kKeywordLength + 1 : nullptr;
  int taken = 0;
  while (at && taken < kConeValues) {
    at = afterNextBlank(at);
    if (!at || *at == '\0' || *at == '\n' || *at == '\r') break;
    if (*at == 'I') continue;
    if (!chain.addReal(leadingNumber(at))) return 0;
    ++taken;
  }
  return chain.addListEnd();
}

}  // namespace

double leadingNumber(const char* token) {
  const char* p = token;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const char* start = p;
  const char* end = p;
  bool digits = false;
  while (isDigit(*end)) ++end, digits = true;
  if (*end == '.') {
    ++end;
    while (isDigit(*end)) ++end, digits = true;
  }
  if (!digits) return 0.0;
  if (*end == 'e' || *end == 'E') {
    const char* exponent = end + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (isDigit(*exponent)) {
      while (isDigit(*exponent)) ++exponent;
      end = exponent;
    }
  }
  double value = 0.0;
  std::from_chars(start, end, value);  // decimal text only: never "inf", "nan" or hex
  return negative ? -value : value;
}

resbuf* readConeSurfaces(const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (!file) return nullptr;
  ResultChain chain;
  bool ok = chain.addListBegin() && chain.addString("cone_surface");
  char line[kSatLineBuffer];
  bool lineStart = true;  // the piece read begins a line of the file
  while (ok && std::fgets(line, sizeof line, file)) {
    const std::size_t length = std::strlen(line);
    if (lineStart && std::strncmp(line, kKeyword, kKeywordLength) == 0)
      ok = appendRecord(chain, line);
    lineStart = length > 0 && line[length - 1] == '\n';
  }
  std::fclose(file);
  if (!ok || !chain.addListEnd()) return nullptr;
  return chain.release();
}

}  // namespace nb
