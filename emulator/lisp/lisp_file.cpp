#include "emulator/lisp/lisp_file.h"

#include <sys/stat.h>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/lisp_error.h"

namespace nbemu::lisp {

std::shared_ptr<LispFile> LispFile::open(const std::string& path, Mode mode) {
  // A folder opens for reading on Linux and then fails every read.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
  const char* how = mode == Mode::Read ? "rb" : (mode == Mode::Write ? "wb" : "ab");
  std::FILE* fp = std::fopen(path.c_str(), how);
  if (!fp) return nullptr;
  return std::shared_ptr<LispFile>(new LispFile(fp, path, mode));
}

LispFile::~LispFile() {
  close();
}

std::string LispFile::printed() const {
  return "#<file \"" + path_ + "\">";
}

void LispFile::close() {
  if (fp_) std::fclose(fp_);
  fp_ = nullptr;
}

void LispFile::require(bool reading) const {
  if (!fp_) throw LispError("bad argument value: file closed: " + printed());
  if (reading != forReading())
    throw LispError(std::string("bad argument value: file not open for ") +
                    (reading ? "reading" : "writing") + ": " + printed());
}

void LispFile::write(const std::string& text) {
  require(/*reading=*/false);
  std::fwrite(text.data(), 1, text.size(), fp_);
}

std::optional<std::string> LispFile::readLine() {
  require(/*reading=*/true);
  std::string line;
  int c = std::fgetc(fp_);
  if (c == EOF) return std::nullopt;
  for (; c != EOF && c != '\n'; c = std::fgetc(fp_)) line += static_cast<char>(c);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<int> LispFile::readChar() {
  require(/*reading=*/true);
  int c = std::fgetc(fp_);
  if (c == EOF) return std::nullopt;
  if (c == '\r') {  // a CR LF line end reads as one 10
    const int next = std::fgetc(fp_);
    if (next != '\n' && next != EOF) std::ungetc(next, fp_);
    return 10;
  }
  return c;
}

LispFile* fileOf(const Value& v) {
  return dynamic_cast<LispFile*>(v.object());
}

}  // namespace nbemu::lisp
