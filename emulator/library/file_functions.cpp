// Files: open, close, read-line, write-line, read-char, write-char, and
// findfile along the support path. Without a file argument the reading
// functions read a line typed at the command line and the writing ones
// write to it.
#include <filesystem>

#include "emulator/core/session.h"
#include "emulator/library/library_functions.h"
#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/lisp_file.h"

namespace nbemu {

namespace {

using lisp::LispFile;
using lisp::Value;
using Args = std::vector<Value>;

LispFile* fileArg(const Value& v) {
  LispFile* file = lisp::fileOf(v);
  if (!file) lisp::badArgType("streamp", v);
  return file;
}

// An optional file argument: null for none or nil.
LispFile* optionalFile(const Args& args, std::size_t i) {
  return args.size() > i && !args[i].isNil() ? fileArg(args[i]) : nullptr;
}

// (open name mode [encoding]): a relative name is the current folder's, as
// the host opens it; nil when the file cannot be opened.
Value openOf(Args& args) {
  lisp::checkArgCount(args, 2, 3);
  const std::string& name = lisp::stringArg(args[0]);
  const std::string mode = lisp::upperCase(lisp::stringArg(args[1]));
  LispFile::Mode how;
  if (mode == "R")
    how = LispFile::Mode::Read;
  else if (mode == "W")
    how = LispFile::Mode::Write;
  else if (mode == "A")
    how = LispFile::Mode::Append;
  else
    lisp::badArgValue("open mode " + lisp::stringArg(args[1]) + " (\"r\", \"w\" or \"a\")");
  if (name.empty()) return Value();
  return lisp::makeObject(LispFile::open(name, how));
}

Value closeOf(Args& args) {
  lisp::checkArgCount(args, 1, 1);
  fileArg(args[0])->close();
  return Value();
}

Value readLineOf(Session& session, Args& args) {
  lisp::checkArgCount(args, 0, 1);
  if (LispFile* file = optionalFile(args, 0)) {
    auto line = file->readLine();
    return line ? lisp::makeString(*line) : Value();
  }
  Answer a = session.input().ask("");
  if (a.escape) throw lisp::LispError(lisp::kCancelledMessage);
  return lisp::makeString(a.text);
}

Value readCharOf(Session& session, Args& args) {
  lisp::checkArgCount(args, 0, 1);
  if (LispFile* file = optionalFile(args, 0)) {
    auto c = file->readChar();
    return c ? lisp::makeInt(*c) : Value();
  }
  Answer a = session.input().ask("");
  if (a.escape) throw lisp::LispError(lisp::kCancelledMessage);
  return lisp::makeInt(a.text.empty() ? 10 : static_cast<unsigned char>(a.text[0]));
}

Value writeLineOf(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 2);
  const std::string& text = lisp::stringArg(args[0]);
  if (LispFile* file = optionalFile(args, 1))
    file->write(text + "\n");
  else
    session.lisp().write(text + "\n");
  return args[0];
}

Value writeCharOf(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 2);
  const std::int32_t code = lisp::intArg(args[0]);
  const std::string text(1, static_cast<char>(code & 0xFF));
  if (LispFile* file = optionalFile(args, 1))
    file->write(text);
  else
    session.lisp().write(text);
  return args[0];
}

Value findfileOf(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  auto path = session.lisp().findFile(lisp::stringArg(args[0]));
  if (!path) return Value();
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(*path, ec);
  return lisp::makeString(ec ? *path : absolute.lexically_normal().string());
}

// The host's install folder: where nbhost itself lies.
std::string installFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

void defineFileFunctions(Session& session) {
  lisp::Interpreter& in = session.lisp();
  in.setInstallFolder(installFolder());
  in.defineFunction("open", [](lisp::Interpreter&, Args& a) { return openOf(a); });
  in.defineFunction("close", [](lisp::Interpreter&, Args& a) { return closeOf(a); });
  in.defineFunction("read-line",
                    [&session](lisp::Interpreter&, Args& a) { return readLineOf(session, a); });
  in.defineFunction("read-char",
                    [&session](lisp::Interpreter&, Args& a) { return readCharOf(session, a); });
  in.defineFunction("write-line",
                    [&session](lisp::Interpreter&, Args& a) { return writeLineOf(session, a); });
  in.defineFunction("write-char",
                    [&session](lisp::Interpreter&, Args& a) { return writeCharOf(session, a); });
  in.defineFunction("findfile",
                    [&session](lisp::Interpreter&, Args& a) { return findfileOf(session, a); });
}

}  // namespace nbemu
