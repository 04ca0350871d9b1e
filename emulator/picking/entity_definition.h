// An entity's definition list as entget gives it: (-1 . name), (0 . type
// name), (5 . handle in hex), (8 . layer), then by class: a line's start
// (10) and end (11), a block reference's block name (2) and position (10).
// Points are in the entity's own coordinates (world for model space).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emulator/db/database.h"
#include "host/adsdefs.h"
#include "host/ge/acge.h"

namespace nbemu {

struct DefinitionGroup {
  enum class Kind { kName, kText, kPoint };
  short code = 0;
  Kind kind = Kind::kText;
  AcDbObjectId id;  // kName
  std::string text;
  AcGePoint3d point;
};

// Null for an id the drawing does not hold, or one erased or no entity.
std::optional<std::vector<DefinitionGroup>> entityDefinition(const Database& database,
                                                             AcDbObjectId id);

// The groups as a new chain (restype = group code, strings owned by their
// nodes, as ads_relrb frees them); null when memory runs out.
resbuf* definitionChain(const Database& database, const std::vector<DefinitionGroup>& groups);

}  // namespace nbemu
