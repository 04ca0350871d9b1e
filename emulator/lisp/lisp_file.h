// A file opened by (open NAME MODE): the value LISP holds (type FILE) and
// reads or writes through. It closes itself when the last value holding it
// goes, so a script that forgets (close) leaks nothing.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "emulator/lisp/value.h"

namespace nbemu::lisp {

class LispFile : public HostObject {
 public:
  enum class Mode { Read, Write, Append };
  // Null when the file cannot be opened in that mode.
  static std::shared_ptr<LispFile> open(const std::string& path, Mode mode);
  ~LispFile() override;

  const char* typeName() const override { return "FILE"; }
  std::string printed() const override;

  bool isOpen() const { return fp_ != nullptr; }
  bool forReading() const { return mode_ == Mode::Read; }
  void close();
  // Each throws LispError for a closed file or one of the other direction.
  void write(const std::string& text);
  std::optional<std::string> readLine();  // without the line end; nullopt at the end
  std::optional<int> readChar();          // a line end reads as 10

 private:
  LispFile(std::FILE* fp, std::string path, Mode mode)
      : fp_(fp), path_(std::move(path)), mode_(mode) {}
  void require(bool reading) const;

  std::FILE* fp_;
  std::string path_;
  Mode mode_;
};

// The open file a value holds, or null.
LispFile* fileOf(const Value& v);

}  // namespace nbemu::lisp
