// Settling the insert face among the planar faces at the picked edge: the
// only one, or the one the user accepts while they are highlighted in turn.
#pragma once

#include <memory>

#include "host/dbbrep.h"
#include "insertface/insert_face_pick.h"

namespace nb {

struct InsertFace {
  std::unique_ptr<AcDbRegion> face;  // null when none was settled
  int index = -1;                    // its position in the pick's face paths
};

// Releases the pick's face paths. kDone with or without a face (none: the
// caller answers nil); kCancelled after Esc at the question ("\nUser said
// quit." printed); kFailed when the entities cannot be opened.
StepOutcome chooseInsertFace(InsertFaceMode mode, InsertEdgePick& pick, InsertFace& chosen);

}  // namespace nb
