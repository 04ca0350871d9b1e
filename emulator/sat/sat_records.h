// The records of a SAT text being written. A record's place in the file is
// its pointer ($n, counted from 0), so places are handed out first (reserve)
// and filled later (set): a face can point to the next face before that one
// is written. Version 400: no index prefixes, $-1 as every attribute
// pointer, one record a line unless it is long.
//
// The texts go into one buffer of the table in the order they are written,
// and come out in the order of their places: no string of its own per
// record or token. One record is written at a time.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nbemu::sat {

// A real as SAT writes it: the shortest text that reads back to the same
// double; -0 is written 0.
std::string number(double value);
// "$n", or "$-1" for a negative index.
std::string pointer(int index);

class RecordTable;

// Text appended with no check but one for room per token: numbers are
// formatted straight into it.
class TextBuffer {
 public:
  std::size_t size() const { return size_; }
  const char* data() const { return data_.get(); }
  void clear() { size_ = 0; }
  // The place for n more characters at the end; advance() takes them.
  char* room(std::size_t n) {
    if (size_ + n > capacity_) grow(size_ + n);
    return data_.get() + size_;
  }
  void advance(std::size_t n) { size_ += n; }
  void append(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    size_ += text.size();
  }
  void append(char c) {
    *room(1) = c;
    ++size_;
  }
  void truncate(std::size_t size) { size_ = size; }

 private:
  void grow(std::size_t needed);
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};

// One record's text built token by token into its table: "type $-1 ... #".
// A record dropped before the table took it leaves nothing behind.
class RecordText {
 public:
  RecordText(RecordTable& table, std::string_view type);
  ~RecordText();
  // A record handed on (returned) stays open; the one moved from is
  // nothing.
  RecordText(RecordText&& other) noexcept;
  RecordText(const RecordText&) = delete;
  RecordText& operator=(const RecordText&) = delete;
  RecordText& operator=(RecordText&&) = delete;

  RecordText& word(std::string_view token);
  RecordText& real(double value);
  RecordText& reals(const double* values, int count);
  RecordText& ptr(int index);
  RecordText& integer(long value);
  // Starts a new line inside the record (long spline data); readers join
  // the lines of a record.
  RecordText& lineBreak();

 private:
  friend class RecordTable;

  TextBuffer& text_;  // the table's buffer
  std::size_t begin_;
  bool taken_ = false;
};

class RecordTable {
 public:
  int reserve();
  // Empty again, its buffers kept.
  void clear();
  // The record's text, closed by " #", as the text at index.
  void set(int index, RecordText& record);
  int size() const { return static_cast<int>(spans_.size()); }
  // True when every reserved record has its text.
  bool complete() const;
  // The records in order, each ended by a line break, appended to out.
  void appendJoined(std::string& out) const;
  std::string joined() const;

 private:
  friend class RecordText;
  struct Span {
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
    bool filled = false;
  };
  TextBuffer text_;
  std::vector<Span> spans_;
  std::size_t setUpTo_ = 0;  // the buffer's end when a record was last set
};

}  // namespace nbemu::sat
