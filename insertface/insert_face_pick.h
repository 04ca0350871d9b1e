// The pick of nb_arx_select_insert_face: a straight edge of a solid with at
// least one planar face at it, picked by the user (modes 1 and 2) or
// selected at a point LISP gives (mode 3).
#pragma once

#include <string>

#include "frame/pick_subentity.h"

namespace nb {

enum class InsertFaceMode { kPick = 1, kPickAsking = 2, kAtPoint = 3 };

// How a step ended: go on, the user cancelled (LISP gets T), or it failed
// (LISP gets nil; any message has been printed).
enum class StepOutcome { kDone, kCancelled, kFailed };

// The pick (the solid is the picked entity; its point is in the UCS current
// at the pick) and what is settled about it.
struct InsertEdgePick : Pick {
  AcGePoint3d ps, pe;           // the edge, in the solid's coordinates
  bool nested = false;          // one block reference: transform applies
  AcGeMatrix3d blockTransform;  // solid to world when nested
  PathArray facePaths;          // faces at the marker
  int facePathCount = 0;
  int planarFaceCount = 0;
};

// Picks (or, in mode 3, selects at point) until an edge with a planar face
// is accepted. point: mode 3's point, null in the other modes.
StepOutcome pickInsertEdge(InsertFaceMode mode, const std::string& pickPrompt,
                           const ads_point point, InsertEdgePick& pick);

}  // namespace nb
