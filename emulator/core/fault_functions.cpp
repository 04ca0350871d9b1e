// (host-fault NAME N): the Nth call of host function NAME from now fails.
// (host-fault NAME N T): every call from the Nth on fails.
// (host-fault nil): no more faults.
#include "emulator/core/host_lisp_functions.h"
#include "emulator/core/session.h"
#include "emulator/lisp/printer.h"

namespace nbemu {

void defineFaultFunctions(Session& session) {
  session.lisp().defineFunction(
      "host-fault", [&session](lisp::Interpreter&, std::vector<lisp::Value>& args) {
        if (args.size() == 1 && args[0].isNil()) {
          session.faults().clear();
          return lisp::t();
        }
        if (args.size() < 2 || args.size() > 3 || !args[0].isString() || !args[1].isInt())
          throw lisp::LispError(
              "bad argument type: host-fault expects a function name and a "
              "call number");
        if (args.size() == 3 && !args[2].isNil())
          session.faults().failFrom(args[0].asString(), args[1].asInt());
        else
          session.faults().fail(args[0].asString(), args[1].asInt());
        return lisp::t();
      });
}

}  // namespace nbemu
