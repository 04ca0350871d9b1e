// ads_getsym and ads_putsym: LISP variables seen from a module.
#include "emulator/core/session.h"
#include "emulator/lisp/resbuf_convert.h"
#include "host/ads.h"

using nbemu::Session;
namespace lisp = nbemu::lisp;

int ads_getsym(const char* name, resbuf** value) {
  if (!value) return RTERROR;
  *value = nullptr;
  Session& session = Session::current();
  if (!name || session.faults().shouldFail("ads_getsym")) return RTERROR;
  lisp::Value v = session.lisp().getVariable(name);
  if (v.isNil()) return RTERROR;  // unset (or set to nil): nothing to give
  *value = lisp::valueToChain(v);
  return *value ? RTNORM : RTERROR;
}

int ads_putsym(const char* name, resbuf* value) {
  if (!name) return RTERROR;
  Session& session = Session::current();
  session.lisp().setVariable(name, value ? lisp::nodeToValue(value) : lisp::nil());
  return RTNORM;
}
