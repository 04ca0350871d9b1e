// Asking for a point on the command line, as point and selection prompts do:
// a point typed as "x,y,z" or "x,y" (current UCS), Enter, or Esc. Anything
// else prints "\nPoint or option keyword required." and asks again.
#pragma once

#include <string>

#include "host/ge/acge.h"

namespace nbemu {

class Session;

struct PointAnswer {
  int status = 0;     // RTNORM (a point), RTNONE (Enter) or RTCAN (Esc)
  AcGePoint3d point;  // as typed: current UCS
};

PointAnswer askPoint(Session& session, const std::string& prompt);

}  // namespace nbemu
