// The host functions of an external call: registration, function code and
// arguments, failure, and the value handed back to LISP.
#include <cstdarg>

#include "emulator/core/session.h"
#include "emulator/lisp/resbuf_convert.h"
#include "host/ads.h"

using nbemu::ExternalCall;
using nbemu::Session;
namespace lisp = nbemu::lisp;

namespace {

// Sets the value of the call in progress; RTERROR when no call is.
int setResult(lisp::Value value) {
  ExternalCall* call = Session::current().applications().currentCall();
  if (!call) return RTERROR;
  call->result = std::move(value);
  return RTNORM;
}

}  // namespace

int ads_defun(const char* name, short code) {
  Session& session = Session::current();
  if (session.faults().shouldFail("ads_defun")) return RTERROR;
  if (!name) return RTERROR;
  return session.applications().defineFunction(name, code) ? RTNORM : RTERROR;
}

int ads_undef(const char* name, short /*code*/) {
  Session& session = Session::current();
  if (!name || !session.lisp().isDefined(name)) return RTERROR;
  session.lisp().undefine(name);
  return RTNORM;
}

int ads_getfuncode(void) {
  Session& session = Session::current();
  if (session.faults().shouldFail("ads_getfuncode")) return RTERROR;
  ExternalCall* call = session.applications().currentCall();
  return call ? call->code : RTERROR;
}

resbuf* ads_getargs(void) {
  Session& session = Session::current();
  if (session.faults().shouldFail("ads_getargs")) return nullptr;
  ExternalCall* call = session.applications().currentCall();
  return call && call->args ? lisp::argsToChain(*call->args) : nullptr;
}

void ads_fail(const char* text) {
  Session& session = Session::current();
  session.transcript().write(std::string("\n; ads_fail: ") + (text ? text : ""));
  if (ExternalCall* call = session.applications().currentCall()) call->failed = true;
  session.noteFailure();
}

int ads_retlist(const resbuf* rb) {
  return setResult(lisp::chainToList(rb));
}

int ads_retval(const resbuf* rb) {
  return setResult(rb ? lisp::nodeToValue(rb) : lisp::nil());
}

int ads_retreal(ads_real value) {
  return setResult(lisp::makeReal(value));
}

int ads_retint(int value) {
  return setResult(lisp::makeInt(static_cast<std::int32_t>(value)));
}

int ads_retstr(const char* s) {
  return setResult(lisp::makeString(s ? s : ""));
}

int ads_retname(const ads_name name, int /*type*/) {
  return setResult(lisp::makeEname(name[0], name[1]));
}

int ads_retpoint(const ads_point p) {
  return setResult(
      lisp::makeList({lisp::makeReal(p[0]), lisp::makeReal(p[1]), lisp::makeReal(p[2])}));
}

int ads_rett(void) {
  return setResult(lisp::t());
}

int ads_retnil(void) {
  return setResult(lisp::nil());
}

int ads_retvoid(void) {
  return setResult(lisp::nil());
}
