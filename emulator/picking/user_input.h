// The host's user-input calls in one place: integers, reals, distances,
// angles, keywords, points, corners and picks, each honouring the rules
// initget left for it (control bits, keywords). The ADS functions and the
// LISP ones both ask through here, so they behave alike.
//
// An answer that does not fit is refused with the host's message and asked
// again; Enter gives RTNONE (unless refused), Esc RTCAN, a keyword (or, with
// arbitrary input allowed, any text) RTKWORD.
#pragma once

#include <optional>
#include <string>

#include "emulator/cmdline/input_rules.h"
#include "host/ge/acge.h"

namespace nbemu {

class Session;

enum class InputKind {
  kInteger,
  kReal,
  kDistance,
  kAngle,
  kOrientation,
  kKeyword,
  kPoint,
  kCorner,
  kPick
};

struct InputRequest {
  InputKind kind = InputKind::kReal;
  std::string prompt;
  std::optional<AcGePoint3d> base;  // current UCS: distances, angles, corners from here
};

struct InputReply {
  int status = 0;  // RTNORM, RTNONE, RTCAN or RTKWORD
  std::int32_t integer = 0;
  double real = 0;      // reals, distances; angles in radians
  AcGePoint3d point;    // current UCS
  std::string keyword;  // RTKWORD: the keyword as initget names it, or the text typed
};

// Asks under the rules initget left (taking them: they hold for one call).
InputReply askUserInput(Session& session, const InputRequest& request);
// The same under given rules.
InputReply askUserInput(Session& session, const InputRequest& request, const InputRules& rules);

}  // namespace nbemu
