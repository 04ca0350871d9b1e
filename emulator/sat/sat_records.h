// The records of a SAT text being written. A record's place in the file is
// its pointer ($n, counted from 0), so places are handed out first (reserve)
// and filled later (set): a face can point to the next face before that one
// is written. Version 400: no index prefixes, $-1 as every attribute
// pointer, one record a line unless it is long.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nbemu::sat {

// A real as SAT writes it: the shortest text that reads back to the same
// double; -0 is written 0.
std::string number(double value);
// "$n", or "$-1" for a negative index.
std::string pointer(int index);

// One record's text built token by token: "type $-1 ... #".
class RecordText {
 public:
  explicit RecordText(std::string_view type);
  RecordText& word(std::string_view token);
  RecordText& real(double value);
  RecordText& reals(const double* values, int count);
  RecordText& ptr(int index);
  RecordText& integer(long value);
  // Starts a new line inside the record (long spline data); readers join
  // the lines of a record.
  RecordText& lineBreak();
  std::string finish() const;  // with the closing " #"

 private:
  std::string text_;
};

class RecordTable {
 public:
  int reserve();
  void set(int index, std::string text);
  int size() const { return static_cast<int>(texts_.size()); }
  // True when every reserved record has its text.
  bool complete() const;
  // The records in order, each ended by a line break.
  std::string joined() const;

 private:
  std::vector<std::string> texts_;
  std::vector<bool> filled_;
};

}  // namespace nbemu::sat
