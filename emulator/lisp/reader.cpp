#include "emulator/lisp/reader.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

#include "emulator/lisp/lisp_error.h"

namespace nbemu::lisp {

namespace {

// Deeper nesting than any script needs; the reader recurses per level.
constexpr int kMaxReadDepth = 1000;

bool isBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDelimiter(char c) {
  return isBlank(c) || c == '(' || c == ')' || c == '"' || c == ';' || c == '\'';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

Value parseNumber(std::string_view token) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && isDigit(token[i])) ++i, ++digits;
  bool isReal = false;
  if (i < n && token[i] == '.') {
    isReal = true;
    ++i;
    while (i < n && isDigit(token[i])) ++i, ++digits;
  }
  if (digits == 0) return nil();
  if (i < n && (token[i] == 'e' || token[i] == 'E')) {
    isReal = true;
    ++i;
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && isDigit(token[i])) ++i, ++expDigits;
    if (expDigits == 0) return nil();
  }
  if (i != n) return nil();

  const std::string text(token);
  if (!isReal) {
    const char* begin = text.c_str() + (text[0] == '+' ? 1 : 0);
    long long value = 0;
    auto res = std::from_chars(begin, text.c_str() + text.size(), value);
    if (res.ec == std::errc() && value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
      return makeInt(static_cast<std::int32_t>(value));
    // Too big for an integer: the host reads it as a real.
  }
  return makeReal(std::strtod(text.c_str(), nullptr));
}

Reader::Reader(std::string_view text, int source) : text_(text), source_(source) {}

SourcePos Reader::here(int line) const {
  return source_ < 0 ? SourcePos{} : SourcePos{line, source_};
}

void Reader::fail(const char* reason, int line) const {
  LispError error(reason);
  if (source_ >= 0) {  // text a program made is placed by the form that read it
    error.line = line;
    error.source = source_;
  }
  throw error;
}

void Reader::skipBlanks() {
  while (!atEnd()) {
    const char c = peek();
    if (c == '\n') {
      ++line_;
      ++pos_;
    } else if (isBlank(c)) {
      ++pos_;
    } else if (c == ';' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '|') {
      // ;| block comment |;  (an unclosed one runs to the end)
      pos_ += 2;
      while (!atEnd() && !(peek() == '|' && pos_ + 1 < text_.size() && text_[pos_ + 1] == ';')) {
        if (peek() == '\n') ++line_;
        ++pos_;
      }
      pos_ = atEnd() ? pos_ : pos_ + 2;
    } else if (c == ';') {
      while (!atEnd() && peek() != '\n') ++pos_;
    } else {
      return;
    }
  }
}

bool Reader::next(Value& out) {
  skipBlanks();
  if (atEnd()) return false;
  if (peek() == ')') {
    ++pos_;
    fail("extra right paren on input", line_);
  }
  try {
    out = readForm(0);
  } catch (const LispError&) {
    pos_ = text_.size();  // the rest cannot be read reliably
    throw;
  }
  return true;
}

// Called with a form ahead: not at the end, not at ')'.
Value Reader::readForm(int depth) {
  const int startLine = line_;
  const char c = peek();
  if (c == '(') {
    ++pos_;
    return readList(depth + 1, startLine);
  }
  if (c == '"') {
    ++pos_;
    return readString();
  }
  if (c == '\'') {
    ++pos_;
    skipBlanks();
    if (atEnd()) fail("unexpected end of input", startLine);
    if (peek() == ')') fail("malformed list on input", startLine);
    if (depth + 1 > kMaxReadDepth) fail("input nested too deeply", startLine);
    Value quoted = readForm(depth + 1);
    return cons(makeSymbol("QUOTE"), cons(std::move(quoted), nil()), here(startLine));
  }
  return readAtom();
}

Value Reader::readList(int depth, int startLine) {
  if (depth > kMaxReadDepth) fail("input nested too deeply", startLine);
  ListBuilder items;
  bool empty = true;
  Value tail;
  for (;;) {
    skipBlanks();
    if (atEnd()) fail("malformed list on input", startLine);
    const char c = peek();
    if (c == ')') {
      ++pos_;
      break;
    }
    if (!isLoneDot()) {
      items.add(readForm(depth), empty ? here(startLine) : SourcePos{});
      empty = false;
      continue;
    }
    // (a . b): exactly one form after the dot, then the closing paren.
    ++pos_;
    skipBlanks();
    if (atEnd()) fail("malformed list on input", startLine);
    if (empty || peek() == ')' || isLoneDot()) fail("misplaced dot on input", line_);
    tail = readForm(depth);
    skipBlanks();
    if (atEnd()) fail("malformed list on input", startLine);
    if (peek() != ')') fail("misplaced dot on input", line_);
    ++pos_;
    break;
  }
  return items.take(std::move(tail));
}

Value Reader::readString() {
  const int startLine = line_;
  std::string s;
  for (;;) {
    if (atEnd()) fail("malformed string on input", startLine);
    char c = text_[pos_++];
    if (c == '"') break;
    if (c == '\n') ++line_;
    if (c != '\\') {
      s += c;
      continue;
    }
    if (atEnd()) fail("malformed string on input", startLine);
    c = text_[pos_++];
    switch (c) {
      case 'n':
        s += '\n';
        break;
      case 't':
        s += '\t';
        break;
      case 'r':
        s += '\r';
        break;
      case 'e':
        s += '\x1b';
        break;
      default:
        if (c >= '0' && c <= '7') {
          // \NNN: up to three octal digits
          unsigned code = static_cast<unsigned>(c - '0');
          for (int k = 0; k < 2 && !atEnd() && peek() >= '0' && peek() <= '7'; ++k)
            code = code * 8 + static_cast<unsigned>(text_[pos_++] - '0');
          s += static_cast<char>(code & 0xFFu);
        } else {
          if (c == '\n') ++line_;
          s += c;  // \\, \" and any other character stand for themselves
        }
    }
  }
  return makeString(std::move(s));
}

bool Reader::isLoneDot() const {
  return !atEnd() && peek() == '.' && (pos_ + 1 >= text_.size() || isDelimiter(text_[pos_ + 1]));
}

Value Reader::readAtom() {
  // A dot outside a list's dotted tail ("." or "'.") is no symbol.
  if (isLoneDot()) {
    ++pos_;
    fail("misplaced dot on input", line_);
  }
  const std::size_t start = pos_;
  while (!atEnd() && !isDelimiter(peek())) ++pos_;
  const std::string_view token = text_.substr(start, pos_ - start);
  Value number = parseNumber(token);
  if (!number.isNil()) return number;
  return makeSymbol(token);
}

}  // namespace nbemu::lisp
