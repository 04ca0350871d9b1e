// The arguments of nb_arx_select_insert_face: the mode first; in mode 3 the
// point to select at is the fourth (the second and third are not read).
#pragma once

#include "host/adsdefs.h"
#include "insertface/insert_face_pick.h"

namespace nb {

// A short 1, 2 or 3 is the mode; anything else, or nothing, is mode 1.
InsertFaceMode insertFaceMode(const resbuf* args);

// The fourth argument as a point (a 2D point has z 0). False when there are
// fewer than four arguments or the fourth is no point.
bool selectionPoint(const resbuf* args, ads_point point);

}  // namespace nb
