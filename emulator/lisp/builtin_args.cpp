#include "emulator/lisp/builtin_args.h"

#include <memory>

#include "emulator/lisp/lisp_error.h"
#include "emulator/lisp/printer.h"

namespace nbemu::lisp {

void checkArgCount(const std::vector<Value>& args, std::size_t min, std::size_t max) {
  if (args.size() < min) throw LispError("too few arguments");
  if (args.size() > max) throw LispError("too many arguments");
}

void badArgType(const char* predicate, const Value& v) {
  throw LispError(std::string("bad argument type: ") + predicate + ": " + prin1(v));
}

void badArgValue(const std::string& what) {
  throw LispError("bad argument value: " + what);
}

std::int32_t intArg(const Value& v) {
  if (!v.isInt()) badArgType("fixnump", v);
  return v.asInt();
}

double numberArg(const Value& v) {
  if (!v.isNumber()) badArgType("numberp", v);
  return v.asNumber();
}

const std::string& stringArg(const Value& v) {
  if (!v.isString()) badArgType("stringp", v);
  return v.asString();
}

void listArg(const Value& v) {
  if (!v.isList()) badArgType("listp", v);
}

std::vector<Value> listItems(const Value& v) {
  auto items = v.listElements();
  if (!items) badArgType("listp", v);
  return std::move(*items);
}

Value makeLambda(const std::string& name, const Value& paramList, Value body) {
  auto fn = std::make_shared<Function>();
  fn->kind = FunctionKind::USubr;
  fn->name = upperCase(name);
  bool locals = false;
  for (const Value& p : listItems(paramList)) {
    if (!p.isSymbol() || p.isT()) badArgType("symbolp", p);
    if (p.symbolName() == "/") {
      locals = true;
      continue;
    }
    (locals ? fn->locals : fn->params).push_back(p.symbolName());
  }
  fn->body = std::move(body);
  return makeFunction(std::move(fn));
}

}  // namespace nbemu::lisp
