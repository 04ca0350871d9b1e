// nb_arx_wj: the seam cut. The user picks a curved face of a solid and a
// point near the face's boundary; a copy of the solid is cut open by a
// wedge 0.01 degree wide along the plane through the face's axis and the
// boundary point nearest the user's point. LISP gets the cut copy's face
// groups (as nb_arx_explode gives them), the index of the curved face group
// that holds the seam line, and the seam line's end points:
// (copy ((face group) ...) index (x y z) (x y z)).
#include <cstdio>

#include "frame/drawing_helpers.h"
#include "frame/handlers.h"
#include "frame/prompt_file.h"
#include "frame/result_list.h"
#include "frame/subentity_collection.h"
#include "host/ads.h"
#include "host/dbobject.h"
#include "solid/curved_face_selection.h"
#include "solid/exploded_faces.h"
#include "solid/sat_export.h"
#include "solid/sat_file_lock.h"
#include "solid/seam_cut_steps.h"
#include "solid/solid_editing.h"

namespace nb {

namespace {

constexpr int kPromptSize = 256;

int failWithNil() {
  ads_retnil();
  return RTERROR;
}

// The temporary face is the caller's to erase whatever happens here.
int endWithNil(AcDbObjectId temporaryFace) {
  eraseEntity(temporaryFace);
  return failWithNil();
}

void eraseAll(const AcDbObjectIdArray& ids) {
  for (int i = 0; i < ids.length(); ++i) eraseEntity(ids[i]);
}

// The point the user gives is in the current UCS; the face's edges are in
// world coordinates.
void toWorld(ads_point point) {
  resbuf fromUcs{}, toWorldCs{};
  fromUcs.restype = RTSHORT;
  fromUcs.resval.rint = 1;
  toWorldCs.restype = RTSHORT;
  toWorldCs.resval.rint = 0;
  ads_point world;
  if (ads_trans(point, &fromUcs, &toWorldCs, 0, world) == RTNORM) copyAdsPoint(point, world);
}

// The face's cone or cylinder axis from its SAT export. False when the call
// is to end (the temporary face erased, the value nil).
bool faceAxis(AcDbObjectId faceId, AcGePoint3d& a, AcGePoint3d& p) {
  char path[kSatPathSize];
  if (satFilePath(path) != kSatPathDone) {
    ads_printf("\nARX: %s", readPrompt(273));
    endWithNil(faceId);
    return false;
  }
  ads_name faceName;
  acdbGetAdsName(faceName, faceId);
  SatFileLock lock(path);  // another session may share the install folder
  if (!exportSat(faceName, path) || readFaceAxis(path, a, p) != kFaceAxisRead) {
    endWithNil(faceId);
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
#if defined(NB_R13)
  (void)selection;
  if (!collectSubentPaths(copyId, exploded)) return false;
#else
  // The copy is in world coordinates already: nothing is transformed.
  if (!collectSubentPaths(copyId, exploded, selection.containers, 0)) return false;
#endif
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
    return failWithNil();
  }

  AcGePoint3d a, p;
  if (!faceAxis(faceId, a, p)) return RTERROR;

  char prompt[kPromptSize];
  std::snprintf(prompt, sizeof prompt, "\n%s", readPrompt(265));
  ads_point picked;
  if (ads_getpoint(nullptr, prompt, picked) != RTNORM) {
    ads_printf("\nUser said quit.");
    eraseEntity(faceId);
    ads_rett();
    return RTERROR;
  }
  toWorld(picked);
  const AcGePoint3d q(picked[0], picked[1], picked[2]);
  ads_printf("\n");

  AcDbObjectId copyId;
#if defined(NB_R13)
  copySolidToModelSpace(selection.solidId, copyId);
#else
  copySolidToModelSpace(selection.solidId, copyId, selection.nested, selection.transform);
#endif
  ads_command(RTSTR, "_.regenall", 0);

  AcGePoint3d e;
  if (!nearestBoundaryPoint(faceId, q, e)) return failWithNil();
  eraseEntity(faceId);

  AcDbObjectId wedgeId;
  if (cutWedge(copyId, wedgeId, a, e, p) != RTNORM) return failWithNil();
  AcDbObjectIdArray lines;
  if (addEdgeLinesAtPoint(wedgeId, e, lines) != RTNORM) return failWithNil();
  if (lines.isEmpty()) {
    ads_printf("\n%s", readPrompt(274));
    eraseEntity(wedgeId);
    eraseEntity(copyId);
    return failWithNil();
  }

  AcDbObjectId seamId;
  AcGePoint3d seamStart, seamEnd;
  if (!chooseSeamLine(lines, p - a, seamId, seamStart, seamEnd)) return failWithNil();
  if (!hideSeamLine(seamId)) return failWithNil();

  ResultList described;
  if (!describeCopy(copyId, selection, described)) return failWithNil();
  int index = -1;
  if (!findSeamFace(described.head(), seamStart, seamEnd, index)) return failWithNil();

  if (index < 0) ads_printf("\n%s", readPrompt(274));
  eraseEntity(wedgeId);
  eraseEntity(copyId);
  eraseAll(lines);
  if (index < 0) {
    eraseFaceGroupEntities(described.head());
    return failWithNil();
  }

  ads_point start, end;
  toAdsPoint(start, seamStart);
  toAdsPoint(end, seamEnd);
  resbuf* tail = ads_buildlist(RTSHORT, index, RT3DPOINT, start, RT3DPOINT, end, 0);
  if (!tail) {
    ads_printf("\nARX: Out of memory.");
    return failWithNil();
  }
  described.appendChain(tail);
  described.returnToLisp();
  return RTNORM;
}

}  // namespace nb
