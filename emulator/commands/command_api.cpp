// ads_command and ads_cmd: host commands run from a module, to their end.
#include <cstdarg>
#include <utility>

#include "emulator/commands/command_arguments.h"
#include "emulator/commands/command_runner.h"
#include "emulator/core/session.h"
#include "host/ads.h"

using nbemu::Session;
using nbemu::commands::TypedValue;

namespace {

constexpr std::size_t kUsualValues = 8;

// Reads the (type, value) pairs up to the closing 0. False for a type
// whose value cannot be read: the rest of the list cannot be found then.
bool readValues(int type, va_list& ap, std::vector<TypedValue>& values, std::string& error) {
  for (int t = type; t != 0; t = va_arg(ap, int)) {
    TypedValue v;
    v.type = static_cast<short>(t);
    switch (t) {
      case RTSTR: {
        const char* s = va_arg(ap, const char*);
        if (!s) {
          error = "a null string";
          return false;
        }
        v.text = s;
        break;
      }
      case RTREAL:
      case RTANG:
      case RTORINT:
        v.real = va_arg(ap, double);
        break;
      case RTSHORT:
      case RTLONG:
        v.integer = static_cast<std::int32_t>(va_arg(ap, int));
        break;
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(ap, const double*);
        if (!p) {
          error = "a null point";
          return false;
        }
        v.point[0] = p[0];
        v.point[1] = p[1];
        v.point[2] = t == RT3DPOINT ? p[2] : 0.0;
        break;
      }
      case RTENAME: {
        const std::int32_t* name = va_arg(ap, const std::int32_t*);
        if (!name) {
          error = "a null entity name";
          return false;
        }
        v.name[0] = name[0];
        v.name[1] = name[1];
        break;
      }
      case RTNONE:
      case RTNIL:
      case RTLB:
      case RTLE:
        break;
      default:
        error = "a value of result type " + std::to_string(t) + " is no command input";
        return false;
    }
    values.push_back(std::move(v));
  }
  return true;
}

int run(Session& session, const char* function, std::vector<TypedValue>&& values) {
  std::string error;
  auto tokens = nbemu::commands::tokensOf(std::move(values), error);
  if (!tokens) {
    session.transcript().write(std::string("\n; ") + function + ": " + error);
    return RTERROR;
  }
  return nbemu::commands::runCommands(session, std::move(*tokens));
}

}  // namespace

int ads_command(int rtype, ...) {
  Session& session = Session::current();
  if (session.faults().shouldFail("ads_command")) return RTERROR;
  std::vector<TypedValue> values;
  // Room for what a module passes (a command, its answers): no growing.
  values.reserve(kUsualValues);
  std::string error;
  va_list ap;
  va_start(ap, rtype);
  bool ok = readValues(rtype, ap, values, error);
  va_end(ap);
  if (!ok) {
    session.transcript().write("\n; ads_command: " + error);
    return RTERROR;
  }
  return run(session, "ads_command", std::move(values));
}

int ads_cmd(const resbuf* args) {
  Session& session = Session::current();
  if (session.faults().shouldFail("ads_cmd")) return RTERROR;
  std::string error;
  auto values = nbemu::commands::valuesOfChain(args, error);
  if (!values) {
    session.transcript().write("\n; ads_cmd: " + error);
    return RTERROR;
  }
  return run(session, "ads_cmd", std::move(*values));
}
