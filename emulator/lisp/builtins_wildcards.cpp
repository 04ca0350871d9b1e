// (wcmatch string pattern) -> T or nil, by the host's wildcard patterns.
#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/wildcard_match.h"

namespace nbemu::lisp {

void installWildcardBuiltins(Interpreter& interp) {
  interp.defineFunction("wcmatch", [](Interpreter&, std::vector<Value>& args) {
    checkArgCount(args, 2, 2);
    return wildcardMatch(stringArg(args[0]), stringArg(args[1])) ? t() : nil();
  });
}

}  // namespace nbemu::lisp
