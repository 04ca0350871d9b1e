// The first stage of the seam cut: the user picks a curved face of a solid,
// directly or inside block references. Picks that meet no curved face are
// asked again; when several curved faces meet at the pick, they are
// highlighted in turn until the user accepts one.
#pragma once

#include "frame/pick_subentity.h"

namespace nb {

struct CurvedFaceSelection {
  AcDbObjectId solidId;  // the picked (innermost) entity
  // The picked entity, then the block references that hold it, outermost
  // last. The older host has none.
  AcDbObjectIdArray containers;
  // Set when the solid sits in exactly one block reference; transform is
  // then that reference's block transform (else the identity).
  bool nested = false;
  AcGeMatrix3d transform;
  // The chosen face as the host makes it (a body, outside the drawing).
  OwnedEntity face;
};

enum CurvedFaceResult {
  kCurvedFaceChosen = 0,
  kCurvedFaceCancelled = 1,  // the function's value has been set to T
  kCurvedFaceFailed = 2,     // the value has been set to nil (or not at all)
};

// Prompts 270 (the pick), 271 (the question while stepping) and 272 (its
// first letter asks for the next face) come from the prompt file.
int selectCurvedFace(CurvedFaceSelection& selection);

}  // namespace nb
