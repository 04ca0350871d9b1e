// Output, reading and evaluating, loading scripts, and symbol values.
#include <filesystem>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/lisp_file.h"
#include "emulator/lisp/printer.h"
#include "emulator/lisp/reader.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

// (princ [value [file]]): to the file when one is given, else the command
// line; with no value nothing is written and the null symbol comes back, so
// a script can end quietly.
Builtin writer(std::string (*format)(const Value&), const char* before, const char* after) {
  return [format, before, after](Interpreter& in, Args& args) {
    checkArgCount(args, 0, 2);
    LispFile* file = nullptr;
    if (args.size() == 2 && !args[1].isNil()) {
      file = fileOf(args[1]);
      if (!file) badArgType("streamp", args[1]);
    }
    auto out = [&](const std::string& text) { file ? file->write(text) : in.write(text); };
    if (args.empty()) {
      out(before);
      return makeSymbol("");
    }
    out(before + format(args[0]) + after);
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
    case Kind::PickSet:
      return "PICKSET";
    case Kind::Cons:
      return "LIST";
    case Kind::Object:
      return v.object()->typeName();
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

// (load name [onfailure]): a relative name is looked for along the support
// path (Interpreter::findFile), ".lsp" added when it has no extension.
Value loadOf(Interpreter& in, Args& args) {
  checkArgCount(args, 1, 2);
  const std::string& name = stringArg(args[0]);
  namespace fs = std::filesystem;
  auto found = in.findFile(name);
  if (!found && !fs::path(name).has_extension()) found = in.findFile(name + ".lsp");
  // Why it failed follows the host's message: no file, not a file, or the
  // error that ended it (with its file and line).
  LispError failed("");
  if (!found) {
    fs::path path(name);
    if (path.is_relative() && !in.currentFolder().empty())
      path = fs::path(in.currentFolder()) / path;
    std::error_code ec;
    const bool exists = fs::exists(path, ec) || fs::exists(path.string() + ".lsp", ec);
    failed =
        LispError("LOAD failed: \"" + name + "\": " + (exists ? "not a file" : "no such file"));
  } else {
    try {
      return in.loadFile(*found);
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
