#include "emulator/apps/applications.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>

#include "emulator/apps/host_exports.h"
#include "emulator/core/session.h"

namespace nbemu {

namespace {
// The file the dynamic linker opened for handle (a bare name is searched).
std::string loadedFile(void* handle, const std::string& path) {
  link_map* map = nullptr;
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
    return map->l_name;
  return path;
}
}  // namespace

Applications::~Applications() {
  unloadAll();
}

Application* Applications::load(const std::string& path) {
  Transcript& out = session_.transcript();
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    out.write("\nnbhost: can't load application " + path + ": " + (why ? why : "unknown reason"));
    session_.noteFailure();
    return nullptr;
  }
  auto entry = reinterpret_cast<AcrxEntryPointFn>(::dlsym(handle, "acrxEntryPoint"));
  auto version = reinterpret_cast<AcrxGetApiVersionFn>(::dlsym(handle, "acrxGetApiVersion"));
  auto setup = reinterpret_cast<SetacrxPtpFn>(::dlsym(handle, "_SetacrxPtp"));
  if (!entry || !version) {
    out.write("\nnbhost: " + path +
              " is no application: it exports no acrxEntryPoint or "
              "acrxGetApiVersion.");
    ::dlclose(handle);
    session_.noteFailure();
    return nullptr;
  }
  unsigned int api = version();
  if (api != kNbApiVersionR14 && api != kNbApiVersionR13) {
    out.write("\nnbhost: " + path + " was built for an unknown host API version.");
    ::dlclose(handle);
    session_.noteFailure();
    return nullptr;
  }
  // The real host's loader refuses a module that needs what its release does
  // not export; here the module is open already, but nothing of it has run.
  std::string unreadable;
  const std::vector<std::string> missing =
      missingHostSymbols(loadedFile(handle, path), api, unreadable);
  if (!missing.empty() || !unreadable.empty()) {
    const std::string host = api == kNbApiVersionR13 ? "R13" : "R14";
    out.write("\nnbhost: can't load application " + path + ": " +
              (missing.empty() ? unreadable
                               : "the " + host + " host does not export " + missing.front() +
                                     (missing.size() > 1
                                          ? " (and " + std::to_string(missing.size() - 1) + " more)"
                                          : "")) +
              ".");
    ::dlclose(handle);
    session_.noteFailure();
    return nullptr;
  }

  auto app = std::make_unique<Application>();
  app->path = path;
  app->name = std::filesystem::path(path).stem().string();
  app->handle = handle;
  app->entryPoint = entry;
  app->apiVersion = api;
  Application* raw = app.get();
  apps_.push_back(std::move(app));

  // The module's globals come to life here, before the first message.
  if (setup) raw->setupResult = setup();
  send(raw, AcRx::kInitAppMsg);
  send(raw, AcRx::kLoadDwgMsg);
  return raw;
}

bool Applications::unload(Application* app) {
  if (!app) return false;
  if (app->locked) {
    session_.transcript().write("\nnbhost: " + app->name + " is locked and cannot be unloaded.");
    return false;
  }
  send(app, AcRx::kUnloadAppMsg);
  forgetFunctions(app);
  ::dlclose(app->handle);
  apps_.erase(
      std::find_if(apps_.begin(), apps_.end(), [app](const auto& a) { return a.get() == app; }));
  return true;
}

void Applications::unloadAll() {
  // The host is closing: every application goes, locked or not.
  while (!apps_.empty()) {
    Application* app = apps_.back().get();
    send(app, AcRx::kUnloadAppMsg);
    forgetFunctions(app);
    ::dlclose(app->handle);
    apps_.pop_back();
  }
}

void Applications::openDrawing() {
  for (auto& app : apps_) send(app.get(), AcRx::kLoadDwgMsg);
}

AcRx::AppRetCode Applications::send(Application* app, AcRx::AppMsgCode msg) {
  Application* previous = currentApp_;
  currentApp_ = app;
  AcRx::AppRetCode rc = app->entryPoint(msg, app);
  currentApp_ = previous;
  return rc;
}

lisp::Value Applications::invoke(Application* app, int code, const std::vector<lisp::Value>& args) {
  ExternalCall call;
  call.app = app;
  call.code = code;
  call.args = &args;
  beginCall(call);
  send(app, AcRx::kInvkSubrMsg);
  endCall(call);
  return call.result;
}

lisp::Value Applications::callDirect(const std::function<void()>& body,
                                     const std::vector<lisp::Value>& args) {
  ExternalCall call;
  call.args = &args;
  beginCall(call);
  body();
  endCall(call);
  return call.result;
}

void Applications::beginCall(ExternalCall& call) {
  if (calls_.empty())
    for (auto& hook : beforeCallHooks_) hook();
  calls_.push_back(&call);
}

// A call made inside another (a command that runs LISP) is checked with the
// outer one, when all of it is done.
void Applications::endCall(const ExternalCall& call) {
  calls_.pop_back();
  if (!calls_.empty()) return;
  for (auto& check : afterCallChecks_) {
    std::string broken = check();
    if (broken.empty()) continue;
    session_.transcript().write("\n; host check failed after (" + callName(call) + "): " + broken);
    session_.noteFailure();
  }
}

std::string Applications::callName(const ExternalCall& call) const {
  if (!call.app) return "direct call";
  std::string name = "function " + std::to_string(call.code);
  for (const auto& [fname, fcode] : call.app->functions)
    if (fcode == call.code) name = fname;
  return name;
}

void Applications::addAfterCallCheck(std::function<std::string()> check) {
  afterCallChecks_.push_back(std::move(check));
}

void Applications::addBeforeCallHook(std::function<void()> hook) {
  beforeCallHooks_.push_back(std::move(hook));
}

bool Applications::setLocked(void* appId, bool locked) {
  Application* app = byId(appId);
  if (!app) return false;
  app->locked = locked;
  return true;
}

bool Applications::isLocked(void* appId) const {
  Application* app = byId(appId);
  return app && app->locked;
}

Application* Applications::find(const std::string& name) const {
  for (auto& app : apps_)
    if (app->name == name) return app.get();
  return nullptr;
}

bool Applications::defineFunction(const std::string& name, int code) {
  Application* app = currentApp_;
  if (!app || name.empty()) return false;
  auto& fns = app->functions;
  fns.erase(std::remove_if(fns.begin(), fns.end(), [&](const auto& f) { return f.first == name; }),
            fns.end());
  fns.emplace_back(name, code);
  session_.lisp().defineExternal(
      name, [this, app, code](lisp::Interpreter&, std::vector<lisp::Value>& args) {
        return invoke(app, code, args);
      });
  return true;
}

Application* Applications::byId(void* appId) const {
  for (auto& app : apps_)
    if (app.get() == appId) return app.get();
  return nullptr;
}

void Applications::forgetFunctions(Application* app) {
  for (const auto& f : app->functions) session_.lisp().undefine(f.first);
  app->functions.clear();
}

}  // namespace nbemu
