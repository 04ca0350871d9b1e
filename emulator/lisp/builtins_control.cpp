// Leaving and catching: exit, quit, vl-catch-all-apply and its companions;
// vl-load-com; getenv and setenv.
#include <cstdlib>
#include <memory>
#include <string>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

// What vl-catch-all-apply gives for a call that failed.
class CaughtError : public HostObject {
 public:
  explicit CaughtError(std::string message) : message_(std::move(message)) {}
  const char* typeName() const override { return "VL-CATCH-ALL-APPLY-ERROR"; }
  std::string printed() const override { return "#<%catch-all-apply-error%>"; }
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

const CaughtError* caught(const Value& v) {
  return dynamic_cast<const CaughtError*>(v.object());
}

Value catchAllApply(Interpreter& in, Args& args) {
  checkArgCount(args, 2, 2);
  std::vector<Value> callArgs = listItems(args[1]);
  try {
    Interpreter::CatchScope scope(in);
    return in.apply(args[0], callArgs);
  } catch (const LispError& error) {
    return makeObject(std::make_shared<CaughtError>(error.what()));
  }
}

Value errorMessage(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  const CaughtError* e = caught(args[0]);
  if (!e) badArgType("vl-catch-all-apply-error-p", args[0]);
  return makeString(e->message());
}

Value getenvOf(Interpreter&, Args& args) {
  checkArgCount(args, 1, 1);
  const char* value = std::getenv(stringArg(args[0]).c_str());
  return value ? makeString(value) : Value();
}

// (setenv name value): for this session's process and what it starts.
Value setenvOf(Interpreter&, Args& args) {
  checkArgCount(args, 2, 2);
  const std::string& name = stringArg(args[0]);
  const std::string& value = stringArg(args[1]);
  if (name.empty() || name.find('=') != std::string::npos)
    badArgValue("environment variable name " + name);
  ::setenv(name.c_str(), value.c_str(), /*overwrite=*/1);
  return args[1];
}

}  // namespace

void installControlBuiltins(Interpreter& interp) {
  auto leave = [](Interpreter&, Args& args) -> Value {
    checkArgCount(args, 0, 0);
    throw LispError(kExitMessage);
  };
  interp.defineFunction("exit", leave);
  interp.defineFunction("quit", leave);
  interp.defineFunction("vl-catch-all-apply", catchAllApply);
  interp.defineFunction("vl-catch-all-error-p", [](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    return caught(args[0]) ? t() : Value();
  });
  interp.defineFunction("vl-catch-all-error-message", errorMessage);
  // The host's object model is not offered; loading it asks for nothing.
  interp.defineFunction("vl-load-com", [](Interpreter&, Args& args) {
    checkArgCount(args, 0, 0);
    return Value();
  });
  interp.defineFunction("getenv", getenvOf);
  interp.defineFunction("setenv", setenvOf);
}

}  // namespace nbemu::lisp
