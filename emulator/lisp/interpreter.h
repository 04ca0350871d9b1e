// The LISP interpreter of the emulated host: global (dynamically bound)
// variables, built-in and user functions, evaluation of script text and
// files, and the output sink that princ, print and error messages write to.
#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "emulator/lisp/form_cache.h"
#include "emulator/lisp/lisp_error.h"
#include "emulator/lisp/value.h"

namespace nbemu::lisp {

class Interpreter {
 public:
  using Builtin = nbemu::lisp::Builtin;
  using LispError = nbemu::lisp::LispError;
  // A special form receives the unevaluated argument forms of its call.
  using SpecialForm = std::function<Value(Interpreter&, const Value& argForms)>;

  struct EvalResult {
    bool ok = false;
    Value value;
  };

  Interpreter();  // with every built-in of the language and the variable PI

  // ---- Functions (a function is the value of its symbol, as in the host) ----
  void defineFunction(const std::string& name, Builtin fn);  // SUBR
  void defineExternal(const std::string& name, Builtin fn);  // EXRXSUBR
  void defineSpecialForm(const std::string& name, SpecialForm form);
  void undefine(const std::string& name);
  bool isDefined(const std::string& name) const;
  // Every function and special form by name (upper case), for completion.
  std::vector<std::string> functionNames() const;

  // ---- Variables (names are case-insensitive) --------------------------------
  Value getVariable(const std::string& name) const;  // nil when unset
  void setVariable(const std::string& name, Value value);

  // ---- Evaluation ----------------------------------------------------------------
  // Reads and evaluates every top-level form; a failing form reports its
  // error and the next form runs. value is the last form's (nil if it failed).
  EvalResult evalText(const std::string& text, const std::string& sourceName);
  EvalResult evalFile(const std::string& path);
  // As (load) runs a file: the first error ends it and is thrown, with the
  // file's line; a file that cannot be read throws why.
  Value loadFile(const std::string& path);
  // These throw LispError; for built-ins and for code that runs one form.
  Value eval(const Value& form);
  Value evalBody(const Value& forms);  // progn: each in turn, the last's value
  // fn: a function, a symbol naming one, or a (LAMBDA ...) list.
  Value apply(const Value& fn, std::vector<Value>& args);
  // The folder relative paths of (load) start from: the running script's.
  std::string currentFolder() const;
  // The support path a relative name is looked for along, in order: the
  // running script's folder, the host's install folder, the current folder.
  void setInstallFolder(std::string folder) { installFolder_ = std::move(folder); }
  std::vector<std::string> supportFolders() const;
  // The path of the regular file name stands for (as given when absolute),
  // nullopt when there is none.
  std::optional<std::string> findFile(const std::string& name) const;

  // ---- Errors and output -----------------------------------------------------------
  int errorCount() const { return errorCount_; }
  void resetErrors() { errorCount_ = 0; }
  void setOutput(std::function<void(const std::string&)> sink);
  // Where the output stands when others write to the same place (the host's
  // command line): true at the start of a line. Without it, only what this
  // interpreter wrote counts.
  void setLineStartQuery(std::function<bool()> atLineStart);
  void write(const std::string& text);  // to the sink, tracking line starts
  // "; error: <reason> (<source> line <N>)" on a line of its own; counted.
  void reportError(const LispError& error);
  // A failed top-level form: the user's *error* gets the message, else it
  // is reported as above; counted either way.
  void failTopLevel(LispError& error);

  // ---- Catching and interrupting ----------------------------------------------------
  // While a catch is open (vl-catch-all-apply), errors go to it, not to *error*.
  class CatchScope {
   public:
    explicit CatchScope(Interpreter& in) : in_(in) { ++in_.catchDepth_; }
    ~CatchScope() { --in_.catchDepth_; }
    CatchScope(const CatchScope&) = delete;
    CatchScope& operator=(const CatchScope&) = delete;

   private:
    Interpreter& in_;
  };
  // A flag a signal handler sets (Ctrl-C): the next evaluation step clears
  // it and fails with "Function cancelled". Null: none.
  void setInterruptFlag(volatile std::sig_atomic_t* flag) { interrupt_ = flag; }
  void pollInterrupt();

  // ---- Units for the number <-> text functions (the host's LUNITS, LUPREC,
  // AUNITS, AUPREC); a host that keeps them elsewhere answers through the query.
  struct UnitSettings {
    int lunits = 2;
    int luprec = 4;
    int aunits = 0;
    int auprec = 0;
  };
  void setUnitSettingsQuery(std::function<UnitSettings()> query) { unitQuery_ = std::move(query); }
  UnitSettings unitSettings() const { return unitQuery_ ? unitQuery_() : UnitSettings{}; }

 private:
  // throwFirst: the first error ends the text and is thrown, not reported.
  EvalResult evalForms(const std::string& text, const std::string& sourceName, bool throwFirst);
  Value evalCall(const Value& form);
  Value callLambda(const Function& fn, std::vector<Value>& args);
  Value resolveFunction(const Value& fn) const;
  Value lookup(const std::string& upperName) const;
  void callErrorHandler(LispError& error);
  int sourceIndex(const std::string& sourceName);
  const std::string& folderOf(const std::string& sourceName);

  std::unordered_map<std::string, Value> variables_;
  std::unordered_map<std::string, SpecialForm> specialForms_;
  std::vector<std::string> sourceNames_;
  FormCache formCache_;
  std::vector<std::string> folders_;  // of the scripts being evaluated
  bool folderKnown_ = false;          // folder_ is the folder of folderSource_
  std::string folderSource_;
  std::string folder_;
  std::string installFolder_;
  std::function<void(const std::string&)> sink_;
  bool atLineStart_ = true;
  std::function<bool()> lineStartQuery_;
  int errorCount_ = 0;
  int depth_ = 0;  // of eval, against stack exhaustion
  int catchDepth_ = 0;
  bool inErrorHandler_ = false;
  volatile std::sig_atomic_t* interrupt_ = nullptr;
  std::function<UnitSettings()> unitQuery_;
};

// Dynamic binding of a function's parameters and locals: the old values come
// back when the scope ends, also when the body fails.
class BindingScope {
 public:
  explicit BindingScope(Interpreter& interp) : interp_(interp) {}
  BindingScope(const BindingScope&) = delete;
  BindingScope& operator=(const BindingScope&) = delete;
  ~BindingScope();
  void bind(const std::string& name, Value value);

 private:
  Interpreter& interp_;
  std::vector<std::pair<std::string, Value>> saved_;
};

}  // namespace nbemu::lisp
