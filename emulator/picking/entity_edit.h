// Entities and layer records from definition lists, as entmod and entmake
// take them. What the drawing cannot take (a group an entity does not have,
// a changed type, a block that is not there, a radius of 0) fails with the
// reason, and nothing changes: every group is checked before any is applied.
#pragma once

#include <string>
#include <vector>

#include "emulator/db/dxf_group.h"
#include "emulator/db/extended_data.h"

namespace nbemu {

class Session;

struct Definition {
  std::vector<DxfGroup> groups;
  std::vector<XdataBlock> xdata;  // -3: by application
};

// Changes the entity or layer named by the list's -1 group.
bool modifyFromDefinition(Session& session, const Definition& definition, std::string& why);
// A new entity of model space (LINE, CIRCLE, ARC, INSERT) or a new layer
// (LAYER); its id goes to made.
bool makeFromDefinition(Session& session, const Definition& definition, AcDbObjectId& made,
                        std::string& why);

}  // namespace nbemu
