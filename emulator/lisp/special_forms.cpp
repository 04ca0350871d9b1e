// Forms whose arguments are not evaluated before the call: each decides
// what to evaluate and when.
#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/printer.h"

namespace nbemu::lisp {

namespace {

// The argument forms as a vector, their count checked.
std::vector<Value> forms(const Value& argForms, std::size_t min, std::size_t max) {
  auto items = argForms.listElements();
  if (!items) throw LispError("bad argument list: " + prin1(argForms));
  checkArgCount(*items, min, max);
  return std::move(*items);
}

const std::string& targetSymbol(const Value& v) {
  if (v.isT()) throw LispError("attempt to set a constant: T");
  if (!v.isSymbol()) badArgType("symbolp", v);
  return v.symbolName();
}

Value setqForm(Interpreter& in, const Value& argForms) {
  const auto args = forms(argForms, 0, kAnyCount);
  if (args.size() % 2 != 0) throw LispError("too few arguments");
  Value value;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& name = targetSymbol(args[i]);
    value = in.eval(args[i + 1]);
    in.setVariable(name, value);
  }
  return value;
}

Value defunForm(Interpreter& in, const Value& argForms) {
  const auto args = forms(argForms, 2, kAnyCount);
  const std::string& name = targetSymbol(args[0]);
  in.setVariable(name, makeLambda(name, args[1], argForms.cdr().cdr()));
  return args[0];
}

Value lambdaForm(Interpreter&, const Value& argForms) {
  const auto args = forms(argForms, 1, kAnyCount);
  return makeLambda("", args[0], argForms.cdr());
}

Value functionForm(Interpreter&, const Value& argForms) {
  const auto args = forms(argForms, 1, 1);
  const Value& f = args[0];
  if (f.isCons() && f.car().isSymbol() && f.car().symbolName() == "LAMBDA")
    return makeLambda("", f.cdr().car(), f.cdr().cdr());
  return f;
}

Value ifForm(Interpreter& in, const Value& argForms) {
  const auto args = forms(argForms, 2, 3);
  if (!in.eval(args[0]).isNil()) return in.eval(args[1]);
  return args.size() == 3 ? in.eval(args[2]) : Value();
}

Value condForm(Interpreter& in, const Value& argForms) {
  for (const Value& clause : forms(argForms, 0, kAnyCount)) {
    if (!clause.isCons()) badArgType("consp", clause);
    Value test = in.eval(clause.car());
    if (test.isNil()) continue;
    return clause.cdr().isNil() ? test : in.evalBody(clause.cdr());
  }
  return Value();
}

Value whileForm(Interpreter& in, const Value& argForms) {
  const auto args = forms(argForms, 1, kAnyCount);
  Value result;
  while (!in.eval(args[0]).isNil()) result = in.evalBody(argForms.cdr());
  return result;
}

Value repeatForm(Interpreter& in, const Value& argForms) {
  const auto args = forms(argForms, 1, kAnyCount);
  const std::int32_t count = intArg(in.eval(args[0]));
  Value result;
  for (std::int32_t i = 0; i < count; ++i) result = in.evalBody(argForms.cdr());
  return result;
}

Value foreachForm(Interpreter& in, const Value& argForms) {
  const auto args = forms(argForms, 2, kAnyCount);
  const std::string& name = targetSymbol(args[0]);
  const Value list = in.eval(args[1]);
  listArg(list);
  const Value body = argForms.cdr().cdr();
  BindingScope scope(in);
  scope.bind(name, nil());
  Value result;
  for (Value rest = list; rest.isCons(); rest = rest.cdr()) {
    in.setVariable(name, rest.car());
    result = in.evalBody(body);
  }
  return result;
}

Value andForm(Interpreter& in, const Value& argForms) {
  for (const Value& f : forms(argForms, 0, kAnyCount))
    if (in.eval(f).isNil()) return Value();
  return t();
}

Value orForm(Interpreter& in, const Value& argForms) {
  for (const Value& f : forms(argForms, 0, kAnyCount))
    if (!in.eval(f).isNil()) return t();
  return Value();
}

}  // namespace

void installSpecialForms(Interpreter& interp) {
  interp.defineSpecialForm("quote", [](Interpreter&, const Value& a) { return forms(a, 1, 1)[0]; });
  interp.defineSpecialForm("function", functionForm);
  interp.defineSpecialForm("setq", setqForm);
  interp.defineSpecialForm("defun", defunForm);
  interp.defineSpecialForm("lambda", lambdaForm);
  interp.defineSpecialForm("if", ifForm);
  interp.defineSpecialForm("cond", condForm);
  interp.defineSpecialForm("progn", [](Interpreter& in, const Value& a) { return in.evalBody(a); });
  interp.defineSpecialForm("while", whileForm);
  interp.defineSpecialForm("repeat", repeatForm);
  interp.defineSpecialForm("foreach", foreachForm);
  interp.defineSpecialForm("and", andForm);
  interp.defineSpecialForm("or", orForm);
}

}  // namespace nbemu::lisp
