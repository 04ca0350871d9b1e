#include "emulator/sat/sat_records.h"

#include <charconv>
#include <cmath>
#include <utility>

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

RecordText::RecordText(std::string_view type) {
  text_.reserve(96);
  text_.append(type);
  text_ += " $-1";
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

std::string RecordText::finish() const {
  return text_ + " #";
}

int RecordTable::reserve() {
  texts_.emplace_back();
  filled_.push_back(false);
  return size() - 1;
}

void RecordTable::set(int index, std::string text) {
  texts_[static_cast<std::size_t>(index)] = std::move(text);
  filled_[static_cast<std::size_t>(index)] = true;
}

bool RecordTable::complete() const {
  for (bool filled : filled_)
    if (!filled) return false;
  return true;
}

std::string RecordTable::joined() const {
  std::size_t size = 0;
  for (const std::string& text : texts_) size += text.size() + 1;
  std::string all;
  all.reserve(size);
  for (const std::string& text : texts_) {
    all += text;
    all += '\n';
  }
  return all;
}

}  // namespace nbemu::sat
