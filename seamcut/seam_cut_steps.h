// The steps of the seam cut (nb_arx_wj) after the curved face is chosen:
// the axis from the face's SAT export, the point on the face's boundary
// nearest the user's point, the choice of the seam line among the wedge's
// lines, and the search for the face group that holds it.
#pragma once

#include "host/acdb.h"
#include "host/adsdefs.h"
#include "host/ge/acge.h"

namespace nb {

enum FaceAxisResult {
  kFaceAxisRead = 0,
  kFaceAxisUnreadable = 1,  // no list could be read (no message of its own)
  kFaceAxisNoCone = 2,      // no cone-surface record: prompt 324 shown
};

// a: a point on the axis of the first cone or cylinder of the SAT file;
// p: a plus the axis direction.
int readFaceAxis(const char* satPath, AcGePoint3d& a, AcGePoint3d& p);

// The point on the curve edges of face nearest q (not extended): the first
// nearest wins; (0, 0, 0) when the face has no curve edge. False (with the
// message) when the face cannot be opened.
bool nearestBoundaryPoint(AcDbObjectId faceId, const AcGePoint3d& q, AcGePoint3d& nearest);

// The line most nearly parallel to axis, either sense; the first wins a
// tie. False (with the message) when a line cannot be opened.
bool chooseSeamLine(const AcDbObjectIdArray& lines, const AcGeVector3d& axis, AcDbObjectId& seamId,
                    AcGePoint3d& start, AcGePoint3d& end);

// In the face-group list: the index, counted from 0 over all face groups,
// of the last curved face group with a line from start to end (either way)
// among its edges, that edge highlighted; -1 when there is none. False
// (with the message) when an edge cannot be opened.
bool findSeamFace(const resbuf* faceGroups, const AcGePoint3d& start, const AcGePoint3d& end,
                  int& index);

// Erases with one "_.erase" every entity named in the face-group list but
// its first element.
void eraseFaceGroupEntities(const resbuf* faceGroups);

}  // namespace nb
