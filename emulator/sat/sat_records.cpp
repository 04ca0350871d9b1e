#include "emulator/sat/sat_records.h"

#include <charconv>
#include <cmath>

namespace nbemu::sat {

std::string number(double value) {
  if (value == 0.0 || !std::isfinite(value)) return "0";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string pointer(int index) {
  return "$" + std::to_string(index < 0 ? -1 : index);
}

RecordText::RecordText(const std::string& type) : text_(type + " $-1") {}

RecordText& RecordText::word(const std::string& token) {
  text_ += ' ';
  text_ += token;
  return *this;
}

RecordText& RecordText::real(double value) {
  return word(number(value));
}

RecordText& RecordText::reals(const double* values, int count) {
  for (int i = 0; i < count; ++i) real(values[i]);
  return *this;
}

RecordText& RecordText::ptr(int index) {
  return word(pointer(index));
}

RecordText& RecordText::integer(long value) {
  return word(std::to_string(value));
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

void RecordTable::set(int index, const std::string& text) {
  texts_[static_cast<std::size_t>(index)] = text;
  filled_[static_cast<std::size_t>(index)] = true;
}

bool RecordTable::complete() const {
  for (bool filled : filled_)
    if (!filled) return false;
  return true;
}

std::string RecordTable::joined() const {
  std::string all;
  for (const std::string& text : texts_) {
    all += text;
    all += '\n';
  }
  return all;
}

}  // namespace nbemu::sat
