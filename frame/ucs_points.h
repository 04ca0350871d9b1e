// Points between the current UCS (where picks and typed points come) and
// world coordinates (where the solids are), converted by the host.
#pragma once

#include "host/adsdefs.h"

namespace nb {

// In place; the point stays as it is when the host cannot convert it.
void ucsToWorld(ads_point point);
void worldToUcs(ads_point point);

}  // namespace nb
