#include "emulator/sat/sat_records.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace nbemu::sat {

namespace {

// The number's text appended to text, without a string of its own.
void appendNumber(std::string& text, double value) {
  if (value == 0.0 || !std::isfinite(value)) {
    text += '0';
    return;
  }
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

void appendInteger(std::string& text, long value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

}  // namespace

std::string number(double value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

std::string pointer(int index) {
  return "$" + std::to_string(index < 0 ? -1 : index);
}

RecordText::RecordText(RecordTable& table, std::string_view type)
    : text_(table.text_), begin_(table.text_.size()) {
  text_.append(type);
  text_ += " $-1";
}

RecordText::RecordText(RecordText&& other) noexcept
    : text_(other.text_), begin_(other.begin_), taken_(other.taken_) {
  other.taken_ = true;
}

RecordText::~RecordText() {
  if (!taken_) text_.resize(begin_);
}

RecordText& RecordText::word(std::string_view token) {
  text_ += ' ';
  text_.append(token);
  return *this;
}

RecordText& RecordText::real(double value) {
  text_ += ' ';
  appendNumber(text_, value);
  return *this;
}

RecordText& RecordText::reals(const double* values, int count) {
  for (int i = 0; i < count; ++i) real(values[i]);
  return *this;
}

RecordText& RecordText::ptr(int index) {
  text_ += " $";
  appendInteger(text_, index < 0 ? -1 : index);
  return *this;
}

RecordText& RecordText::integer(long value) {
  text_ += ' ';
  appendInteger(text_, value);
  return *this;
}

RecordText& RecordText::lineBreak() {
  text_ += '\n';
  return *this;
}

void RecordTable::clear() {
  text_.clear();
  spans_.clear();
  setUpTo_ = 0;
}

int RecordTable::reserve() {
  spans_.emplace_back();
  return size() - 1;
}

void RecordTable::set(int index, RecordText& record) {
  assert(!record.taken_ && "a record is set once");
  assert(record.begin_ >= setUpTo_ && "no record begun inside another");
  record.text_ += " #";
  record.taken_ = true;
  Span& span = spans_[static_cast<std::size_t>(index)];
  span.begin = static_cast<std::uint32_t>(record.begin_);
  span.length = static_cast<std::uint32_t>(text_.size() - record.begin_);
  span.filled = true;
  setUpTo_ = text_.size();
}

bool RecordTable::complete() const {
  for (const Span& span : spans_)
    if (!span.filled) return false;
  return true;
}

void RecordTable::appendJoined(std::string& out) const {
  out.reserve(out.size() + text_.size() + spans_.size());
  for (const Span& span : spans_) {
    out.append(text_, span.begin, span.length);
    out += '\n';
  }
}

std::string RecordTable::joined() const {
  std::string all;
  appendJoined(all);
  return all;
}

}  // namespace nbemu::sat
