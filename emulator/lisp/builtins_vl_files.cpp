// The file-name functions of the vl- family: parts of a name, and whether
// a file or folder is there. Names may use / or \ between folders.
#include <filesystem>
#include <string>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

std::size_t lastSeparator(const std::string& s) {
  return s.find_last_of("/\\");
}

std::string fileName(const std::string& s) {
  const std::size_t at = lastSeparator(s);
  return at == std::string::npos ? s : s.substr(at + 1);
}

Builtin onName(Value (*part)(const std::string&)) {
  return [part](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    return part(stringArg(args[0]));
  };
}

Value directoryOf(const std::string& s) {
  const std::size_t at = lastSeparator(s);
  return makeString(at == std::string::npos ? std::string() : s.substr(0, at));
}

Value baseOf(const std::string& s) {
  const std::string name = fileName(s);
  const std::size_t dot = name.rfind('.');
  return makeString(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot));
}

Value extensionOf(const std::string& s) {
  const std::string name = fileName(s);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return Value();
  return makeString(name.substr(dot));
}

}  // namespace

void installVlFileBuiltins(Interpreter& interp) {
  interp.defineFunction("vl-filename-directory", onName(directoryOf));
  interp.defineFunction("vl-filename-base", onName(baseOf));
  interp.defineFunction("vl-filename-extension", onName(extensionOf));
  interp.defineFunction("vl-file-directory-p", [](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    std::error_code ec;
    return std::filesystem::is_directory(stringArg(args[0]), ec) ? t() : Value();
  });
  // (vl-file-size name): bytes, 0 for a folder, nil when nothing is there.
  interp.defineFunction("vl-file-size", [](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    namespace fs = std::filesystem;
    const std::string& name = stringArg(args[0]);
    std::error_code ec;
    if (fs::is_directory(name, ec)) return makeInt(0);
    const auto size = fs::file_size(name, ec);
    if (ec) return Value();
    return makeInt(size > 0x7fffffffu ? 0x7fffffff : static_cast<std::int32_t>(size));
  });
}

}  // namespace nbemu::lisp
