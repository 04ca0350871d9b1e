// Definition-list groups as LISP sees them: (code . value), or (code x y z)
// for points, entity names for the name codes.
#pragma once

#include <optional>
#include <vector>

#include "emulator/db/database.h"
#include "emulator/db/dxf_group.h"
#include "emulator/lisp/value.h"

namespace nbemu {

lisp::Value groupValue(const Database& database, const DxfGroup& group);
lisp::Value groupsValue(const Database& database, const std::vector<DxfGroup>& groups);

// A pair as a group; nothing when it is no pair, its code is unknown or its
// value is not of the code's kind (an integer is taken for a real). A name
// must be one of this drawing.
std::optional<DxfGroup> groupOfValue(const Database& database, const lisp::Value& pair);

}  // namespace nbemu
