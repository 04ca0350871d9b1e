// (arxload PATH), (arxunload NAME) and (arx): loading and unloading
// applications from LISP, as the host offers it.
#include "emulator/core/host_lisp_functions.h"
#include "emulator/core/session.h"
#include "emulator/lisp/printer.h"

namespace nbemu {

namespace {
std::string stringArg(const std::vector<lisp::Value>& args, const char* fn) {
  if (args.size() != 1 || !args[0].isString())
    throw lisp::LispError(std::string("bad argument type: ") + fn + " expects one string");
  return args[0].asString();
}
}  // namespace

void defineArxFunctions(Session& session) {
  lisp::Interpreter& lisp = session.lisp();
  lisp.defineFunction("arxload", [&session](lisp::Interpreter&, std::vector<lisp::Value>& args) {
    std::string path = stringArg(args, "arxload");
    Application* app = session.applications().load(path);
    return app ? lisp::makeString(path) : lisp::nil();
  });
  lisp.defineFunction("arxunload", [&session](lisp::Interpreter&, std::vector<lisp::Value>& args) {
    std::string name = stringArg(args, "arxunload");
    Application* app = session.applications().find(name);
    if (!app) {
      session.transcript().write("\n" + name + " is not loaded.");
      return lisp::nil();
    }
    return session.applications().unload(app) ? lisp::makeString(name) : lisp::nil();
  });
  lisp.defineFunction("arx", [&session](lisp::Interpreter&, std::vector<lisp::Value>&) {
    std::vector<lisp::Value> names;
    for (const auto& app : session.applications().loaded())
      names.push_back(lisp::makeString(app->name));
    return lisp::makeList(names);
  });
}

}  // namespace nbemu
