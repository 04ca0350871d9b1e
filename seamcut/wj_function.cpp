// nb_arx_wj: the seam cut. The user picks a curved face of a solid and a
// point near the face's boundary; a copy of the solid is cut open by a
// wedge 0.01 degree wide along the plane through the face's axis and the
// boundary point nearest the user's point. LISP gets the cut copy's face
// groups (as nb_arx_explode gives them), the index of the curved face group
// that holds the seam line, and the seam line's end points:
// (copy ((face group) ...) index (x y z) (x y z)).
#include <cstdio>

#include "frame/call_end.h"
#include "frame/drawing_helpers.h"
#include "frame/handlers.h"
#include "frame/prompt_file.h"
#include "frame/result_list.h"
#include "frame/subentity_collection.h"
#include "frame/ucs_points.h"
#include "host/ads.h"
#include "host/dbobject.h"
#include "seamcut/curved_face_selection.h"
#include "seamcut/seam_cut_steps.h"
#include "seamcut/solid_editing.h"
#include "solid/exploded_faces.h"
#include "solid/sat_export.h"
#include "solid/sat_file_lock.h"

namespace nb {

namespace {

constexpr int kPromptSize = 256;

// The temporary face is the caller's to erase whatever happens here.
int eraseAndEndWithNil(AcDbObjectId temporaryFace) {
  eraseEntity(temporaryFace);
  return endWithNil();
}

// False when any of them stays in the drawing.
bool eraseAll(const AcDbObjectIdArray& ids) {
  bool all = true;
  for (int i = 0; i < ids.length(); ++i) all = eraseEntity(ids[i]) && all;
  return all;
}

// The face's cone or cylinder axis from its SAT export. False when the call
// is to end (the temporary face erased, the value nil).
bool faceAxis(AcDbObjectId faceId, AcGePoint3d& a, AcGePoint3d& p) {
  char path[kSatPathSize];
  switch (satFilePath(path)) {
    case kSatPathDone:
      break;
    case kSatPathTooLong:
      ads_printf("\nARX: Install folder in nbkat is too long.");
      eraseAndEndWithNil(faceId);
      return false;
    default: {
      // Prompt 273 says what is missing, but it comes from the prompt file
      // in the very folder that is missing.
      const char* missing = readPrompt(273);
      ads_printf("\nARX: %s",
                 *missing ? missing : "No install folder: the LISP variable nbkat is not set.");
      eraseAndEndWithNil(faceId);
      return false;
    }
  }
  ads_name faceName;
  acdbGetAdsName(faceName, faceId);
  SatFileLock lock(path);  // another session may share the install folder
  if (!exportSat(faceName, path) || readFaceAxis(path, a, p) != kFaceAxisRead) {
    eraseAndEndWithNil(faceId);
    return false;
  }
  return true;
}

// The seam line made invisible: it is erased with the other lines later.
bool hideSeamLine(AcDbObjectId seamId) {
  AcDbEntity* seam = nullptr;
  if (acdbOpenAcDbEntity(seam, seamId, AcDb::kForWrite) != Acad::eOk) {
    ads_printf("\nARX: Can't open entity for Write.");
    return false;
  }
  seam->setVisibility(AcDb::kInvisible, true);
  seam->close();
  return true;
}

// The cut copy exploded into face and edge entities, described.
bool describeCopy(AcDbObjectId copyId, const CurvedFaceSelection& selection,
                  ResultList& described) {
  ResultList exploded;
  // The copy is in world coordinates already: nothing is transformed.
  if (!collectSubentPaths(copyId, exploded, selection.containers, 0)) return false;
  return describeExplodedFaces(exploded, described) != 0;
}

}  // namespace

int nb_arx_wj(const resbuf*) {
  CurvedFaceSelection selection;
  if (selectCurvedFace(selection) != kCurvedFaceChosen) return RTERROR;

  if (selection.nested) selection.face->transformBy(selection.transform);
  AcDbObjectId faceId;
  appendToModelSpace(faceId, selection.face.release());
  if (faceId.isNull()) {
    ads_printf("\nARX: Can't add the face to the drawing.");
    return endWithNil();
  }

  AcGePoint3d a, p;
  if (!faceAxis(faceId, a, p)) return RTERROR;

  char prompt[kPromptSize];
  std::snprintf(prompt, sizeof prompt, "\n%s", readPrompt(265));
  ads_point picked;
  if (ads_getpoint(nullptr, prompt, picked) != RTNORM) {
    ads_printf("\nUser said quit.");
    eraseEntity(faceId);
    return endWithT();
  }
  // Typed in the current UCS; the face's edges are in world coordinates.
  ucsToWorld(picked);
  const AcGePoint3d q(picked[0], picked[1], picked[2]);
  ads_printf("\n");

  AcDbObjectId copyId;
  copySolidToModelSpace(selection.solidId, copyId, selection.nested, selection.transform);
  ads_command(RTSTR, "_.regenall", 0);

  AcGePoint3d e;
  if (!nearestBoundaryPoint(faceId, q, e)) return endWithNil();
  // A temporary face left in the drawing is no cut to report.
  if (!eraseEntity(faceId)) return endWithNil();

  AcDbObjectId wedgeId;
  if (cutWedge(copyId, wedgeId, a, e, p) != RTNORM) return endWithNil();
  AcDbObjectIdArray lines;
  if (addEdgeLinesAtPoint(wedgeId, e, lines) != RTNORM) return endWithNil();
  if (lines.isEmpty()) {
    ads_printf("\n%s", readPrompt(274));
    eraseEntity(wedgeId);
    eraseEntity(copyId);
    return endWithNil();
  }

  AcDbObjectId seamId;
  AcGePoint3d seamStart, seamEnd;
  if (!chooseSeamLine(lines, p - a, seamId, seamStart, seamEnd)) return endWithNil();
  if (!hideSeamLine(seamId)) return endWithNil();

  ResultList described;
  if (!describeCopy(copyId, selection, described)) return endWithNil();
  int index = -1;
  if (!findSeamFace(described.head(), seamStart, seamEnd, index)) return endWithNil();

  if (index < 0) ads_printf("\n%s", readPrompt(274));
  // A helper entity that stays in the drawing would be left behind by a
  // result that says the cut is done: such a cut fails as a missing seam.
  bool cleared = eraseEntity(wedgeId) == 1;
  cleared = eraseEntity(copyId) == 1 && cleared;
  cleared = eraseAll(lines) && cleared;
  if (index < 0 || !cleared) {
    eraseFaceGroupEntities(described.head());
    return endWithNil();
  }

  ads_point start, end;
  toAdsPoint(start, seamStart);
  toAdsPoint(end, seamEnd);
  resbuf* tail = ads_buildlist(RTSHORT, index, RT3DPOINT, start, RT3DPOINT, end, 0);
  if (!tail) {
    ads_printf("\nARX: Out of memory.");
    return endWithNil();
  }
  described.appendChain(tail);
  described.returnToLisp();
  return RTNORM;
}

}  // namespace nb
