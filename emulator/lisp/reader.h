// The LISP reader: source text to forms, one top-level form at a time, so a
// file's forms can run before a later form turns out malformed.
#pragma once

#include <cstddef>
#include <string_view>

#include "emulator/lisp/value.h"

namespace nbemu::lisp {

class Reader {
 public:
  // text must outlive the reader. Lists read get their line and this source
  // index; source -1 leaves them unplaced (text made by a program).
  Reader(std::string_view text, int source);

  // Reads the next form into out; false at the end of the text. Malformed
  // input throws LispError with the line of the fault. After "extra right
  // paren on input" reading can go on; after the others the text is spent.
  bool next(Value& out);

 private:
  Value readForm(int depth);
  Value readList(int depth, int startLine);
  Value readString();
  Value readAtom();
  bool isLoneDot() const;  // "." standing alone: the dot of a dotted pair
  void skipBlanks();       // whitespace and both kinds of comment
  [[noreturn]] void fail(const char* reason, int line) const;
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  SourcePos here(int line) const;

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int source_;
};

// Reads a real or an integer literal ("1.5", ".5", "1e3", "-2"); nil when
// the token is not a number. Integers beyond 32 bits read as reals.
Value parseNumber(std::string_view token);

}  // namespace nbemu::lisp
