// The applications (modules) loaded into the host: loading by path, the
// application messages, the LISP functions they define and the calls LISP
// makes to them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/lisp/value.h"
#include "host/acrx.h"
#include "host/adsdefs.h"

namespace nbemu {

class Session;

struct Application {
  std::string path;
  std::string name;  // file name without folder and extension
  void* handle = nullptr;
  AcrxEntryPointFn entryPoint = nullptr;
  unsigned int apiVersion = 0;
  int setupResult = 0;  // what _SetacrxPtp answered
  bool locked = true;   // until the application unlocks itself
  // LISP functions it defined: name and function code.
  std::vector<std::pair<std::string, int>> functions;
};

// One external function call in progress.
struct ExternalCall {
  Application* app = nullptr;
  int code = 0;
  const std::vector<lisp::Value>* args = nullptr;  // the caller's, alive for the call
  lisp::Value result = lisp::nil();
  bool failed = false;
};

class Applications {
 public:
  explicit Applications(Session& session) : session_(session) {}
  ~Applications();

  // Loads the module at path and starts it: _SetacrxPtp, kInitAppMsg, then
  // kLoadDwgMsg for the open drawing. Null (with a message) on failure.
  Application* load(const std::string& path);
  // Sends kUnloadAppMsg and unloads; refused while the application is locked.
  bool unload(Application* app);
  void unloadAll();

  // A new drawing was opened: every application gets kLoadDwgMsg.
  void openDrawing();

  // Sends one message to app, with app as the current application.
  AcRx::AppRetCode send(Application* app, AcRx::AppMsgCode msg);

  // Runs one external call: kInvkSubrMsg with code and args, then the checks
  // that every call must pass. Gives the LISP value the call set.
  lisp::Value invoke(Application* app, int code, const std::vector<lisp::Value>& args);

  // Runs body as an external call of no application, with args; gives the
  // value body set. Lets tests exercise a module's parts directly.
  lisp::Value callDirect(const std::function<void()>& body,
                         const std::vector<lisp::Value>& args = {});

  // Checks run after every external call (for example, that nothing was left
  // open); each returns an empty string when all is well, else what broke.
  void addAfterCallCheck(std::function<std::string()> check);
  // Run before every outermost external call (the checks' starting points).
  void addBeforeCallHook(std::function<void()> hook);

  // The application a message is being sent to, and the call in progress.
  Application* currentApp() const { return currentApp_; }
  ExternalCall* currentCall() { return calls_.empty() ? nullptr : calls_.back(); }

  // For the dynamic linker.
  bool setLocked(void* appId, bool locked);
  bool isLocked(void* appId) const;

  const std::vector<std::unique_ptr<Application>>& loaded() const { return apps_; }
  Application* find(const std::string& name) const;

  // ads_defun: defines the LISP function name as code of the current app.
  bool defineFunction(const std::string& name, int code);

 private:
  Application* byId(void* appId) const;
  void beginCall(ExternalCall& call);
  void endCall(const ExternalCall& call);
  // How a broken check names the call: the LISP function, else its code.
  std::string callName(const ExternalCall& call) const;
  void forgetFunctions(Application* app);

  Session& session_;
  std::vector<std::unique_ptr<Application>> apps_;
  std::vector<ExternalCall*> calls_;
  std::vector<std::function<std::string()>> afterCallChecks_;
  std::vector<std::function<void()>> beforeCallHooks_;
  Application* currentApp_ = nullptr;
};

}  // namespace nbemu
