// (initget [bits] [keywords])        -> nil
// (getkword [msg])                   -> keyword string or nil
// (getint [msg]), (getreal [msg])    -> number, keyword string or nil
// (getstring [cr] [msg])             -> string ("" for Enter)
// (getdist [pt] [msg]), (getangle [pt] [msg]), (getorient [pt] [msg])
// (getpoint [pt] [msg]), (getcorner pt [msg])
//
// Each asks through askUserInput, as the ADS functions do.
#include "emulator/picking/input_lisp_functions.h"

#include <optional>
#include <string>
#include <vector>

#include "emulator/core/session.h"
#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/lisp_error.h"
#include "emulator/picking/point_text.h"
#include "emulator/picking/user_input.h"
#include "host/ads.h"

namespace nbemu {

namespace {

using lisp::Value;
using Args = std::vector<Value>;

Value pointValue(const AcGePoint3d& p) {
  return lisp::makeList({lisp::makeReal(p.x), lisp::makeReal(p.y), lisp::makeReal(p.z)});
}

// (initget [bits] [string]): either may be left out, in that order.
Value initget(Session& session, Args& args) {
  lisp::checkArgCount(args, 0, 2);
  int bits = 0;
  std::string keywords;
  std::size_t next = 0;
  if (next < args.size() && !args[next].isString()) bits = lisp::intArg(args[next++]);
  if (next < args.size()) keywords = lisp::stringArg(args[next++]);
  if (next < args.size()) lisp::badArgType("stringp", args[next]);
  session.input().setRules(InputRules(bits, keywords));
  return lisp::nil();
}

// [pt] [msg], told apart by type: a string is the message.
InputRequest pointAndPrompt(InputKind kind, const Args& args, bool pointRequired) {
  lisp::checkArgCount(args, pointRequired ? 1 : 0, 2);
  InputRequest r;
  r.kind = kind;
  for (const Value& a : args) {
    if (a.isString()) {
      r.prompt = a.asString();
    } else if (!a.isNil() || pointRequired) {
      std::optional<AcGePoint3d> p = pointOfLispList(a);
      if (!p) lisp::badArgType("pointp", a);
      r.base = *p;
    }
  }
  if (pointRequired && !r.base) lisp::badArgType("pointp", args[0]);
  return r;
}

InputRequest promptOnly(InputKind kind, const Args& args) {
  lisp::checkArgCount(args, 0, 1);
  InputRequest r;
  r.kind = kind;
  if (!args.empty() && !args[0].isNil()) r.prompt = lisp::stringArg(args[0]);
  return r;
}

Value answer(Session& session, const InputRequest& request) {
  InputReply reply = askUserInput(session, request);
  switch (reply.status) {
    case RTCAN:
      raiseCancelled();
    case RTKWORD:
      return lisp::makeString(reply.keyword);
    case RTNORM:
      break;
    default:
      return lisp::nil();
  }
  switch (request.kind) {
    case InputKind::kInteger:
      return lisp::makeInt(reply.integer);
    case InputKind::kPoint:
    case InputKind::kCorner:
    case InputKind::kPick:
      return pointValue(reply.point);
    case InputKind::kKeyword:
      return lisp::nil();
    default:
      return lisp::makeReal(reply.real);
  }
}

// (getstring [cr] [msg]): initget does not apply; Enter gives "".
Value getstring(Args& args) {
  lisp::checkArgCount(args, 0, 2);
  int cr = 0;
  std::string prompt;
  if (args.size() == 2) {
    cr = args[0].isNil() ? 0 : 1;
    if (!args[1].isNil()) prompt = lisp::stringArg(args[1]);
  } else if (args.size() == 1) {
    if (args[0].isString())
      prompt = args[0].asString();
    else
      cr = args[0].isNil() ? 0 : 1;
  }
  char text[133];
  const int status = ads_getstring(cr, prompt.c_str(), text);
  if (status == RTCAN) raiseCancelled();
  if (status != RTNORM) return lisp::nil();
  return lisp::makeString(text);
}

void define(Session& session, const char* name, InputKind kind, bool withPoint,
            bool pointRequired = false) {
  session.lisp().defineFunction(
      name, [&session, kind, withPoint, pointRequired](lisp::Interpreter&, Args& args) {
        return answer(session, withPoint ? pointAndPrompt(kind, args, pointRequired)
                                         : promptOnly(kind, args));
      });
}

}  // namespace

void raiseCancelled() {
  throw lisp::LispError("Function cancelled");
}

void defineInputLispFunctions(Session& session) {
  lisp::Interpreter& in = session.lisp();
  in.defineFunction("initget",
                    [&session](lisp::Interpreter&, Args& args) { return initget(session, args); });
  in.defineFunction("getstring", [](lisp::Interpreter&, Args& args) { return getstring(args); });
  define(session, "getkword", InputKind::kKeyword, false);
  define(session, "getint", InputKind::kInteger, false);
  define(session, "getreal", InputKind::kReal, false);
  define(session, "getdist", InputKind::kDistance, true);
  define(session, "getangle", InputKind::kAngle, true);
  define(session, "getorient", InputKind::kOrientation, true);
  define(session, "getpoint", InputKind::kPoint, true);
  define(session, "getcorner", InputKind::kCorner, true, /*pointRequired=*/true);
}

}  // namespace nbemu
