#include "solid/cone_surface_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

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

// The whole file in text: one open, reads and a close. False when it
// cannot be opened; a read that fails ends the text there.
bool readWholeFile(const char* path, std::string& text) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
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
  std::string text;
  if (!readWholeFile(path, text)) return nullptr;
  ResultChain chain;
  bool ok = chain.addListBegin() && chain.addString("cone_surface");
  // The text in the pieces a line buffer of kSatLineBuffer bytes takes.
  char line[kSatLineBuffer];
  bool lineStart = true;  // the piece read begins a line of the file
  std::size_t at = 0;
  while (ok && at < text.size()) {
    std::size_t end = at;
    const std::size_t limit = std::min(text.size(), at + sizeof line - 1);
    while (end < limit && text[end++] != '\n') {
    }
    std::memcpy(line, text.data() + at, end - at);
    line[end - at] = '\0';
    at = end;
    const std::size_t length = std::strlen(line);
    if (lineStart && std::strncmp(line, kKeyword, kKeywordLength) == 0)
      ok = appendRecord(chain, line);
    lineStart = length > 0 && line[length - 1] == '\n';
  }
  if (!ok || !chain.addListEnd()) return nullptr;
  return chain.release();
}

}  // namespace nb
