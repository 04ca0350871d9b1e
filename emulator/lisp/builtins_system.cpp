// Output, reading and evaluating, loading scripts, and symbol values.
#include <filesystem>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/printer.h"
#include "emulator/lisp/reader.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

// (princ [value [file]]): the file argument is accepted and ignored; with no
// value nothing is written and the null symbol comes back, so a script can
// end quietly.
Builtin writer(std::string (*format)(const Value&), const char* before, const char* after) {
  return [format, before, after](Interpreter& in, Args& args) {
    checkArgCount(args, 0, 2);
    if (args.empty()) {
      in.write(before);
      return makeSymbol("");
    }
    in.write(before + format(args[0]) + after);
    return args[0];
  };
}

const char* typeName(const Value& v) {
  switch (v.kind()) {
    case Kind::Nil:
      return nullptr;
    case Kind::Symbol:
      return "SYM";
    case Kind::Int:
      return "INT";
    case Kind::Real:
      return "REAL";
    case Kind::String:
      return "STR";
    case Kind::Ename:
      return "ENAME";
    case Kind::Cons:
      return "LIST";
    case Kind::Function:
      break;
  }
  switch (v.function()->kind) {
    case FunctionKind::Subr:
      return "SUBR";
    case FunctionKind::USubr:
      return "USUBR";
    case FunctionKind::ExRxSubr:
      return "EXRXSUBR";
  }
  return nullptr;
}

Value readOf(Interpreter&, Args& args) {
  checkArgCount(args, 0, 1);
  if (args.empty()) return Value();
  const std::string& text = stringArg(args[0]);
  Reader reader(text, /*source=*/-1);
  Value form;
  return reader.next(form) ? form : Value();
}

const std::string& symbolArg(const Value& v) {
  if (!v.isSymbol() || v.isT()) badArgType("symbolp", v);
  return v.symbolName();
}

// (load path [onfailure]): relative to the running script's folder, ".lsp"
// added when the name has no extension and the bare name does not exist.
Value loadOf(Interpreter& in, Args& args) {
  checkArgCount(args, 1, 2);
  namespace fs = std::filesystem;
  const std::string& name = stringArg(args[0]);
  fs::path path(name);
  if (path.is_relative() && !in.currentFolder().empty()) path = fs::path(in.currentFolder()) / path;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) && !path.has_extension()) path += ".lsp";
  // Why it failed follows the host's message: no file, not readable, or the
  // error that ended it (with its file and line).
  LispError failed("");
  if (!fs::exists(path, ec)) {
    failed = LispError("LOAD failed: \"" + name + "\": no such file");
  } else if (!fs::is_regular_file(path, ec)) {
    failed = LispError("LOAD failed: \"" + name + "\": not a file");
  } else {
    try {
      return in.loadFile(path.string());
    } catch (const LispError& error) {
      // A file loaded from this one failed: its own message says it all.
      if (std::string(error.what()).rfind("LOAD failed: ", 0) == 0)
        failed = error;
      else
        failed = LispError("LOAD failed: \"" + name + "\": " + error.what());
      failed.line = error.line;
      failed.source = error.source;
    }
  }
  if (args.size() == 2) return args[1];
  throw failed;
}

}  // namespace

void installSystemBuiltins(Interpreter& interp) {
  interp.defineFunction("princ", writer(princ, "", ""));
  interp.defineFunction("prin1", writer(prin1, "", ""));
  interp.defineFunction("print", writer(prin1, "\n", " "));
  interp.defineFunction("terpri", [](Interpreter& in, Args& args) {
    checkArgCount(args, 0, 1);
    in.write("\n");
    return Value();
  });
  interp.defineFunction("type", [](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    const char* name = typeName(args[0]);
    return name ? makeSymbol(name) : Value();
  });
  interp.defineFunction("read", readOf);
  interp.defineFunction("eval", [](Interpreter& in, Args& args) {
    checkArgCount(args, 1, 1);
    return in.eval(args[0]);
  });
  interp.defineFunction("load", loadOf);
  interp.defineFunction("set", [](Interpreter& in, Args& args) {
    checkArgCount(args, 2, 2);
    in.setVariable(symbolArg(args[0]), args[1]);
    return args[1];
  });
  interp.defineFunction("boundp", [](Interpreter& in, Args& args) {
    checkArgCount(args, 1, 1);
    if (args[0].isT()) return t();
    return in.getVariable(symbolArg(args[0])).isNil() ? Value() : t();
  });
}

}  // namespace nbemu::lisp
