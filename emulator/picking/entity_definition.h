// An entity's definition list as entget gives it: (-1 . name), (0 . type
// name), (5 . handle in hex), (8 . layer), (62 . colour) unless by layer,
// then by class: a line's start (10) and end (11), a circle's or an arc's
// centre (10), radius (40), angles (50, 51) and normal (210), a block
// reference's block name (2), position (10), scales (41-43) and rotation (50).
// Points are in the entity's own coordinates (world for model space).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emulator/db/database.h"
#include "emulator/db/dxf_group.h"
#include "host/adsdefs.h"
#include "host/dbblocks.h"
#include "host/ge/acge.h"

namespace nbemu {

using DefinitionGroup = DxfGroup;

// Null for an id the drawing does not hold, or one erased or no entity.
std::optional<std::vector<DefinitionGroup>> entityDefinition(const Database& database,
                                                             AcDbObjectId id);

// The definition list of a table record: a layer ((0 . "LAYER") (2 . name)
// (70 . flags) (62 . colour) (6 . line type)) or a block ((0 . "BLOCK")
// (2 . name) (70 . 0) (10 0 0 0) (-2 . first entity)); null for other ids.
std::optional<std::vector<DefinitionGroup>> recordDefinition(const Database& database,
                                                             AcDbObjectId id);

// A block reference's scales along its own axes and its rotation about its
// Z axis (radians, [0, 2pi)), as groups 41-43 and 50 give them.
struct InsertPlacement {
  double scale[3] = {1, 1, 1};
  double rotation = 0;
};
InsertPlacement insertPlacement(const AcDbBlockReference& reference);

// The groups as a new chain (restype = group code, strings owned by their
// nodes, as ads_relrb frees them); null when memory runs out.
resbuf* definitionChain(const Database& database, const std::vector<DefinitionGroup>& groups);

}  // namespace nbemu
