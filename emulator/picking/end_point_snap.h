// The end-point object snap over the drawing: the end point of any edge of
// any drawn entity, through block references, nearest a world point and
// within the aperture (world units).
#pragma once

#include <optional>

#include "emulator/db/database.h"
#include "host/ge/acge.h"

namespace nbemu {

std::optional<AcGePoint3d> snapToEndPoint(const Database& database, const AcGePoint3d& worldPoint,
                                          double aperture);

}  // namespace nbemu
