// prompt, alert, textscr and graphscr on the command line; startapp, which
// this host refuses: a script must never start a program on the machine
// that runs it.
#include "emulator/core/session.h"
#include "emulator/library/library_functions.h"
#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/printer.h"

namespace nbemu {

namespace {

using lisp::Value;
using Args = std::vector<Value>;

Value startappOf(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 2);
  std::string program = lisp::stringArg(args[0]);
  if (args.size() == 2) program += " " + lisp::stringArg(args[1]);
  session.transcript().ensureNewline();
  session.transcript().write("startapp refused: this host does not start programs (" +
                             lisp::prin1(lisp::makeString(program)) + ").\n");
  return Value();  // the host's answer when no program was started
}

}  // namespace

void defineConsoleFunctions(Session& session) {
  lisp::Interpreter& in = session.lisp();
  in.defineFunction("prompt", [&session](lisp::Interpreter&, Args& args) {
    lisp::checkArgCount(args, 1, 1);
    session.transcript().write(lisp::stringArg(args[0]));
    return Value();
  });
  in.defineFunction("alert", [&session](lisp::Interpreter&, Args& args) {
    lisp::checkArgCount(args, 1, 1);
    session.transcript().alert(lisp::stringArg(args[0]));
    return Value();
  });
  // The command line is the only screen: switching to it or away does nothing.
  for (const char* name : {"textscr", "graphscr", "textpage"})
    in.defineFunction(name, [](lisp::Interpreter&, Args& args) {
      lisp::checkArgCount(args, 0, 0);
      return Value();
    });
  in.defineFunction(
      "startapp", [&session](lisp::Interpreter&, Args& args) { return startappOf(session, args); });
}

}  // namespace nbemu
