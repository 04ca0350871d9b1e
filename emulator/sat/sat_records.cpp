/*
 * Formats record tokens straight into the table's one buffer and keeps, for each reserved index,
 * the span where its text lies. A record appends at the buffer's end from its constructor on;
 * set() closes it and notes its span, while one destroyed before that is cut off again. Joining
 * walks the spans by index, so records may be filled in a different order from the one they were
 * reserved in.
 */
#include "emulator/sat/sat_records.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <utility>

namespace nbemu::sat {

namespace {

// Enough for the longest shortest-form double (24 characters) and for a 64-bit integer with its
// sign (20), so the to_chars results need no error check.
constexpr std::size_t kNumberRoom = 32;

// The number's text appended to text, without a string of its own.
void appendNumber(TextBuffer& text, double value) {
  // -0 also compares equal to 0.0; to_chars would write it as "-0", and infinities and NaN as
  // words.
  if (value == 0.0 || !std::isfinite(value)) {
    text.append('0');
    return;
  }
  char* at = text.room(kNumberRoom);
  const std::to_chars_result result = std::to_chars(at, at + kNumberRoom, value);
  text.advance(static_cast<std::size_t>(result.ptr - at));
}

void appendInteger(TextBuffer& text, long value) {
  char* at = text.room(kNumberRoom);
  const std::to_chars_result result = std::to_chars(at, at + kNumberRoom, value);
  text.advance(static_cast<std::size_t>(result.ptr - at));
}

}  // namespace

std::string number(double value) {
  TextBuffer text;
  appendNumber(text, value);
  return std::string(text.data(), text.size());
}

std::string pointer(int index) {
  return "$" + std::to_string(index < 0 ? -1 : index);
}

RecordText::RecordText(RecordTable& table, std::string_view type)
    : text_(table.text_), begin_(table.text_.size()) {
  text_.append(type);
  text_.append(" $-1");
}

RecordText::RecordText(RecordText&& other) noexcept
    : text_(other.text_), begin_(other.begin_), taken_(other.taken_) {
  // Otherwise the moved-from record's destructor would cut off the text that the new one carries
  // on.
  other.taken_ = true;
}

RecordText::~RecordText() {
  // Cuts everything from begin_ to the buffer's end, which is this record's text alone only while
  // no other was begun after it.
  if (!taken_) text_.truncate(begin_);
}

RecordText& RecordText::word(std::string_view token) {
  text_.append(' ');
  text_.append(token);
  return *this;
}

RecordText& RecordText::real(double value) {
  text_.append(' ');
  appendNumber(text_, value);
  return *this;
}

RecordText& RecordText::reals(const double* values, int count) {
  for (int i = 0; i < count; ++i) real(values[i]);
  return *this;
}

RecordText& RecordText::ptr(int index) {
  // The most written token: one check for room, the digits in place.
  constexpr std::size_t kRoom = 16;
  char* at = text_.room(kRoom);
  at[0] = ' ';
  at[1] = '$';
  const std::to_chars_result result = std::to_chars(at + 2, at + kRoom, index < 0 ? -1 : index);
  text_.advance(static_cast<std::size_t>(result.ptr - at));
  return *this;
}

RecordText& RecordText::integer(long value) {
  text_.append(' ');
  appendInteger(text_, value);
  return *this;
}

RecordText& RecordText::lineBreak() {
  text_.append('\n');
  return *this;
}

void TextBuffer::grow(std::size_t needed) {
  // Doubles from at least 256, so 300 needed gives 512. The old block is freed, so a pointer from
  // room() holds only until the next growth.
  std::size_t capacity = capacity_ < 256 ? 256 : capacity_;
  while (capacity < needed) capacity *= 2;
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
  data_ = std::move(grown);
  capacity_ = capacity;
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
  // Added before the length is taken, so the span includes it: "point $-1" begun at 0 is 9
  // characters, its span 11, and the next record may begin at 11.
  record.text_.append(" #");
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
  // One extra character per span, for its line break. A span never set has length 0 and comes out
  // as an empty line, which keeps the later places right.
  out.reserve(out.size() + text_.size() + spans_.size());
  for (const Span& span : spans_) {
    out.append(text_.data() + span.begin, span.length);
    out += '\n';
  }
}

std::string RecordTable::joined() const {
  std::string all;
  appendJoined(all);
  return all;
}

}  // namespace nbemu::sat
