// What lies under a world point in the drawing: the host's pick.
//
// Every drawn entity is asked (modeler::pickOnEntity) in its own
// coordinates, through the block references that hold it. The nearest edge
// within the aperture wins over everything; else the nearest face the point
// lies on within the aperture; else nothing. Distances are compared in world
// units; on a tie the entity first in drawing order wins.
#pragma once

#include <optional>
#include <vector>

#include "emulator/db/database.h"
#include "host/ge/acge.h"

namespace nbemu {

class Session;

struct ScenePick {
  AcDbObjectId topLevel;   // the entity of model space (outermost reference)
  AcDbObjectId innermost;  // the entity hit (a solid, a line, ...)
  // The block references holding innermost, innermost first, outermost
  // last; empty when innermost is in model space itself.
  std::vector<AcDbObjectId> containers;
  AcGeMatrix3d toWorld;  // innermost's coordinates to the world
  int marker = 0;        // GS marker of the subentity hit
  bool onEdge = false;
  double distance = 0;  // world units, point to subentity
  AcGePoint3d worldPoint;
};

// aperture in world units.
std::optional<ScenePick> pickScene(const Database& database, const AcGePoint3d& worldPoint,
                                   double aperture, bool wireframe);
// With the session's drawing and display settings.
std::optional<ScenePick> pickScene(Session& session, const AcGePoint3d& worldPoint);

}  // namespace nbemu
