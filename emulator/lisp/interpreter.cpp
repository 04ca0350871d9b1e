#include "emulator/lisp/interpreter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/printer.h"
#include "emulator/lisp/reader.h"
#include "emulator/lisp/unavailable_functions.h"

namespace nbemu::lisp {

namespace {

// Each level of LISP recursion costs a few nested evals; this allows
// recursion a few hundred calls deep and stays far inside an 8 MB stack even
// with the sanitizers' larger frames.
constexpr int kMaxEvalDepth = 3000;
// A script loading itself would exhaust the stack long before kMaxEvalDepth:
// each nested load costs far more stack than an eval.
constexpr std::size_t kMaxLoadDepth = 64;

void writeStdout(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) {
    if (depth_ >= kMaxEvalDepth)
      throw LispError("stack overflow: LISP evaluation nested deeper than " +
                      std::to_string(kMaxEvalDepth) + " levels");
    ++depth_;
  }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

std::shared_ptr<Function> makeBuiltinFunction(FunctionKind kind, const std::string& name,
                                              Builtin fn) {
  auto f = std::make_shared<Function>();
  f->kind = kind;
  f->name = upperCase(name);
  f->builtin = std::move(fn);
  return f;
}

bool isLambdaForm(const Value& v) {
  return v.isCons() && v.car().isSymbol() && v.car().symbolName() == "LAMBDA";
}

// (LAMBDA params body...) as a function value.
Value lambdaFromForm(const Value& form) {
  const Value rest = form.cdr();
  if (!rest.isCons()) throw LispError("too few arguments");
  return makeLambda("", rest.car(), rest.cdr());
}

LispError undefinedFunction(const std::string& name) {
  if (isUnavailableInHost(name)) return LispError(unavailableMessage(name));
  return LispError("no function definition: " + name);
}

}  // namespace

// ---- Construction, functions and variables ---------------------------------------

Interpreter::Interpreter() : sink_(writeStdout) {
  installSpecialForms(*this);
  installListBuiltins(*this);
  installMathBuiltins(*this);
  installCompareBuiltins(*this);
  installStringBuiltins(*this);
  installSystemBuiltins(*this);
  installLogicBuiltins(*this);
  installUnitBuiltins(*this);
  installVlListBuiltins(*this);
  installVlStringBuiltins(*this);
  installVlFileBuiltins(*this);
  installControlBuiltins(*this);
  installWildcardBuiltins(*this);
  setVariable("PI", makeReal(3.14159265358979323846));
}

void Interpreter::defineFunction(const std::string& name, Builtin fn) {
  setVariable(name, makeFunction(makeBuiltinFunction(FunctionKind::Subr, name, std::move(fn))));
}

void Interpreter::defineExternal(const std::string& name, Builtin fn) {
  setVariable(name, makeFunction(makeBuiltinFunction(FunctionKind::ExRxSubr, name, std::move(fn))));
}

void Interpreter::defineSpecialForm(const std::string& name, SpecialForm form) {
  specialForms_[upperCase(name)] = std::move(form);
}

void Interpreter::undefine(const std::string& name) {
  const std::string upper = upperCase(name);
  if (lookup(upper).isFunction()) variables_.erase(upper);
}

bool Interpreter::isDefined(const std::string& name) const {
  const std::string upper = upperCase(name);
  return lookup(upper).isFunction() || specialForms_.count(upper) != 0;
}

std::vector<std::string> Interpreter::functionNames() const {
  std::vector<std::string> names;
  for (const auto& [name, value] : variables_)
    if (value.isFunction()) names.push_back(name);
  for (const auto& [name, form] : specialForms_) names.push_back(name);
  return names;
}

Value Interpreter::getVariable(const std::string& name) const {
  return lookup(upperCase(name));
}

void Interpreter::setVariable(const std::string& name, Value value) {
  std::string upper = upperCase(name);
  if (value.isNil())
    variables_.erase(upper);  // unset and nil are the same to LISP
  else
    variables_[std::move(upper)] = std::move(value);
}

Value Interpreter::lookup(const std::string& upperName) const {
  auto it = variables_.find(upperName);
  return it == variables_.end() ? Value() : it->second;
}

// ---- Evaluation ---------------------------------------------------------------------

void Interpreter::pollInterrupt() {
  if (interrupt_ == nullptr || *interrupt_ == 0) return;
  *interrupt_ = 0;
  throw LispError(kCancelledMessage);
}

Value Interpreter::eval(const Value& form) {
  pollInterrupt();
  switch (form.kind()) {
    case Kind::Symbol:
      return form.isT() ? form : lookup(form.symbolName());
    case Kind::Cons:
      break;
    default:
      return form;  // numbers, strings, entity names, functions, nil
  }
  DepthGuard guard(depth_);
  try {
    return evalCall(form);
  } catch (LispError& error) {
    // The first form on the way out that the reader placed is the innermost.
    const SourcePos pos = form.sourcePos();
    if (error.line == 0 && pos.line > 0) {
      error.line = pos.line;
      error.source = pos.source;
    }
    if (!error.handled && catchDepth_ == 0) callErrorHandler(error);
    throw;
  }
}

Value Interpreter::evalBody(const Value& forms) {
  Value result;
  for (Value rest = forms; rest.isCons(); rest = rest.cdr()) result = eval(rest.car());
  return result;
}

Value Interpreter::evalCall(const Value& form) {
  const Value head = form.car();
  Value fn;
  if (head.isSymbol()) {
    auto special = specialForms_.find(head.symbolName());
    if (special != specialForms_.end()) return special->second(*this, form.cdr());
    fn = lookup(head.symbolName());
    if (!fn.isFunction()) throw undefinedFunction(head.symbolName());
  } else if (isLambdaForm(head)) {
    fn = lambdaFromForm(head);
  } else if (head.isCons()) {
    fn = eval(head);
    if (!fn.isFunction()) throw LispError("bad function: " + prin1(fn));
  } else {
    throw LispError("bad function: " + prin1(head));
  }
  std::vector<Value> args;
  std::size_t count = 0;
  for (Value rest = form.cdr(); rest.isCons(); rest = rest.cdr()) ++count;
  args.reserve(count);
  Value rest = form.cdr();
  for (; rest.isCons(); rest = rest.cdr()) args.push_back(eval(rest.car()));
  if (!rest.isNil()) throw LispError("bad argument list: " + prin1(form));
  return apply(fn, args);
}

Value Interpreter::resolveFunction(const Value& fn) const {
  if (fn.isFunction()) return fn;
  if (isLambdaForm(fn)) return lambdaFromForm(fn);
  if (fn.isSymbol() && !fn.isT()) {
    Value value = lookup(fn.symbolName());
    if (value.isFunction()) return value;
    if (specialForms_.count(fn.symbolName()) == 0) throw undefinedFunction(fn.symbolName());
  }
  throw LispError("bad function: " + prin1(fn));
}

Value Interpreter::apply(const Value& fnValue, std::vector<Value>& args) {
  const Value fn = resolveFunction(fnValue);  // holds the function alive
  const Function& f = *fn.function();
  if (f.kind == FunctionKind::USubr) return callLambda(f, args);
  if (!f.builtin) throw LispError("no function definition: " + f.name);
  return f.builtin(*this, args);
}

Value Interpreter::callLambda(const Function& fn, std::vector<Value>& args) {
  if (args.size() < fn.params.size()) throw LispError("too few arguments");
  if (args.size() > fn.params.size()) throw LispError("too many arguments");
  DepthGuard guard(depth_);
  BindingScope scope(*this);
  for (std::size_t i = 0; i < args.size(); ++i) scope.bind(fn.params[i], args[i]);
  for (const std::string& local : fn.locals) scope.bind(local, nil());
  return evalBody(fn.body);
}

// ---- Text and files -------------------------------------------------------------------

int Interpreter::sourceIndex(const std::string& sourceName) {
  for (std::size_t i = 0; i < sourceNames_.size(); ++i)
    if (sourceNames_[i] == sourceName) return static_cast<int>(i);
  sourceNames_.push_back(sourceName);
  return static_cast<int>(sourceNames_.size() - 1);
}

// Callers evaluate text of one source again and again: its folder is
// worked out once.
const std::string& Interpreter::folderOf(const std::string& sourceName) {
  if (!folderKnown_ || sourceName != folderSource_) {
    folder_ = std::filesystem::path(sourceName).parent_path().string();
    folderSource_ = sourceName;
    folderKnown_ = true;
  }
  return folder_;
}

std::string Interpreter::currentFolder() const {
  return folders_.empty() ? std::string() : folders_.back();
}

std::vector<std::string> Interpreter::supportFolders() const {
  std::vector<std::string> folders;
  if (!currentFolder().empty()) folders.push_back(currentFolder());
  if (!installFolder_.empty()) folders.push_back(installFolder_);
  std::error_code ec;
  const std::string here = std::filesystem::current_path(ec).string();
  if (!ec) folders.push_back(here);
  return folders;
}

std::optional<std::string> Interpreter::findFile(const std::string& name) const {
  namespace fs = std::filesystem;
  if (name.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path given(name);
  if (given.is_absolute())
    return fs::is_regular_file(given, ec) ? std::optional<std::string>(name) : std::nullopt;
  for (const std::string& folder : supportFolders()) {
    const fs::path candidate = (fs::path(folder) / given).lexically_normal();
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

Interpreter::EvalResult Interpreter::evalText(const std::string& text,
                                              const std::string& sourceName) {
  return evalForms(text, sourceName, false);
}

Interpreter::EvalResult Interpreter::evalForms(const std::string& text,
                                               const std::string& sourceName, bool throwFirst) {
  if (folders_.size() >= kMaxLoadDepth) {
    LispError deep("scripts loaded within each other deeper than " + std::to_string(kMaxLoadDepth) +
                   " levels: " + sourceName);
    if (throwFirst) throw deep;
    reportError(deep);
    return {false, Value()};
  }
  const int source = sourceIndex(sourceName);
  Reader reader(text, source);
  folders_.push_back(folderOf(sourceName));
  struct FolderPop {
    std::vector<std::string>& folders;
    ~FolderPop() { folders.pop_back(); }
  } pop{folders_};

  // A short text met before runs copies of the forms read then; a new one
  // is read as it runs, and kept when all of it read well.
  const bool keepable = !throwFirst && FormCache::worthKeeping(text);
  const std::shared_ptr<const std::vector<Value>> known =
      keepable ? formCache_.find(text, source) : nullptr;
  std::size_t nextKnown = 0;
  std::vector<Value> read;
  bool readWell = keepable && !known;
  bool reading = false;

  EvalResult result{true, Value()};
  for (;;) {
    Value form;
    try {
      if (known) {
        if (nextKnown == known->size()) break;
        form = freshCopy((*known)[nextKnown++]);
      } else {
        reading = true;
        if (!reader.next(form)) break;
        reading = false;
        if (readWell) read.push_back(form);
      }
      result.value = eval(form);
    } catch (LispError& error) {
      if (reading) readWell = reading = false;
      if (throwFirst) throw;
      failTopLevel(error);
      result = {false, Value()};
    } catch (const std::exception& error) {
      if (reading) readWell = reading = false;
      // A fault outside LISP (memory, a host function): fail this form only.
      LispError wrapped(std::string("internal error: ") + error.what());
      wrapped.line = form.sourcePos().line;
      wrapped.source = form.sourcePos().source;
      if (throwFirst) throw wrapped;
      failTopLevel(wrapped);
      result = {false, Value()};
    }
  }
  if (readWell) formCache_.keep(text, source, std::move(read));
  return result;
}

Interpreter::EvalResult Interpreter::evalFile(const std::string& path) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  std::ostringstream content;
  if (in.is_open()) content << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    reportError(LispError("LOAD failed: \"" + path + "\""));
    return {false, Value()};
  }
  std::string text = content.str();
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // UTF-8 mark
  return evalText(text, path);
}

Value Interpreter::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) throw LispError(std::string("cannot read it (") + std::strerror(errno) + ")");
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw LispError("cannot read it");
  std::string text = content.str();
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // UTF-8 mark
  return evalForms(text, path, true).value;
}

// ---- Output and errors ------------------------------------------------------------------

void Interpreter::setOutput(std::function<void(const std::string&)> sink) {
  sink_ = sink ? std::move(sink) : writeStdout;
}

void Interpreter::setLineStartQuery(std::function<bool()> atLineStart) {
  lineStartQuery_ = std::move(atLineStart);
}

void Interpreter::write(const std::string& text) {
  if (text.empty()) return;
  sink_(text);
  atLineStart_ = text.back() == '\n';
}

void Interpreter::reportError(const LispError& error) {
  std::string message = std::string("; error: ") + error.what();
  if (error.line > 0 && error.source >= 0 &&
      static_cast<std::size_t>(error.source) < sourceNames_.size())
    message += " (" + sourceNames_[static_cast<std::size_t>(error.source)] + " line " +
               std::to_string(error.line) + ")";
  bool atStart = lineStartQuery_ ? lineStartQuery_() : atLineStart_;
  if (!atStart) write("\n");
  write(message + "\n");
  ++errorCount_;
}

// The host calls *error* with the message where the error happened, so a
// handler that is a local of the failing command still sees that command's
// variables (the usual way of restoring system variables).
void Interpreter::callErrorHandler(LispError& error) {
  if (inErrorHandler_) return;
  const Value handler = lookup("*ERROR*");
  if (!handler.isFunction()) return;
  error.handled = true;
  inErrorHandler_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inErrorHandler_};
  std::vector<Value> args{makeString(error.what())};
  try {
    apply(handler, args);
  } catch (const LispError& inner) {
    // (exit) in a handler is its way of ending quietly. The failed form is
    // counted once, by the caller.
    if (std::string(inner.what()) != kExitMessage) {
      reportError(inner);
      --errorCount_;
    }
  }
}

void Interpreter::failTopLevel(LispError& error) {
  if (!error.handled && catchDepth_ == 0) callErrorHandler(error);
  if (error.handled)
    ++errorCount_;
  else
    reportError(error);
}

// ---- Dynamic binding -----------------------------------------------------------------------

void BindingScope::bind(const std::string& name, Value value) {
  saved_.emplace_back(name, interp_.getVariable(name));
  interp_.setVariable(name, std::move(value));
}

BindingScope::~BindingScope() {
  try {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      interp_.setVariable(it->first, std::move(it->second));
  } catch (...) {
    // Only memory can run out here; a destructor must not throw.
  }
}

}  // namespace nbemu::lisp
