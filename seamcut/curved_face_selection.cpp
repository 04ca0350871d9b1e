#include "seamcut/curved_face_selection.h"

#include <cstdio>

#include "frame/call_end.h"
#include "frame/candidate_cycle.h"
#include "frame/pick_subentity.h"
#include "frame/prompt_file.h"
#include "frame/read_open.h"
#include "host/ads.h"
#include "host/dbbrep.h"

namespace nb {

namespace {

// Room for a prompt of the prompt file with "\n" before it.
constexpr int kTextSize = 256;

bool isCurvedFace(const AcDbEntity* face) {
  return face && face->isKindOf(AcDbBody::desc());
}

// The face paths at the pick's marker and how many of them are curved.
// -1 after a failure (message printed, nothing open).
int countCurvedFaces(const Pick& pick, PathArray& paths, int& pathCount) {
  // A pick that came back holds the paths of its earlier pass: they go.
  paths.reset();
  pathCount = 0;
  PickOpen open;
  if (!open.open(pick)) return -1;
  if (pathsAtMarker(open.outer(), AcDb::kFaceSubentType, pick, pathCount, paths) != Acad::eOk) {
    ads_printf("\nARX: Can't get subentity.");
    paths.reset();
    pathCount = 0;
    return -1;
  }
  int curved = 0;
  for (int i = 0; i < pathCount; ++i) {
    // Made only to be looked at: each is deleted at once.
    OwnedEntity face(open.entity().subentPtr(paths[i]));
    if (!face) {
      ads_printf("\nARX: Can't get pointer to subentity.");
      paths.reset();
      pathCount = 0;
      return -1;
    }
    if (isCurvedFace(face.get())) ++curved;
  }
  return curved;
}

}  // namespace

int selectCurvedFace(CurvedFaceSelection& selection) {
  char prompt[kTextSize];
  std::snprintf(prompt, sizeof prompt, "\n%s", readPrompt(270));

  Pick pick;
  PathArray paths;
  int pathCount = 0;
  int curved = 0;
  for (;;) {
    int code = pickUntilHit(prompt, pick);
    if (code == kPickCancelled) {
      ads_rett();
      return kCurvedFaceCancelled;
    }
    if (code != kPickDone) continue;  // the selection under the pick failed: pick again
    curved = countCurvedFaces(pick, paths, pathCount);
    if (curved < 0) {
      endWithNil();
      return kCurvedFaceFailed;
    }
    if (curved > 0) break;
    // A planar face, or no face at all: the user is told before picking again.
    ads_printf("\nNo curved face selected. Try again.");
  }

  PickOpen open;
  if (!open.open(pick, "\nARX: Can't open solid for Read.")) {
    endWithNil();
    return kCurvedFaceFailed;
  }
  selection.solidId = pick.entityId;
  selection.containers = pick.containers;
  selection.nested = blockTransformOf(pick, open.outer(), selection.transform);

  CandidateCycle cycle;
  cycle.outer = &open.outer();
  cycle.entity = &open.entity();
  cycle.paths = paths.get();
  cycle.pathCount = pathCount;
  cycle.isCandidate = isCurvedFace;
  OwnedEntity chosen;
  int index = -1;
  if (curved == 1) {
    takeOnlyCandidate(cycle, chosen, index);
  } else {
    char key[kTextSize];
    std::snprintf(key, sizeof key, "%s", readPrompt(272));
    char question[kTextSize];
    std::snprintf(question, sizeof question, "\n%s", readPrompt(271));
    cycle.question = question;
    cycle.nextKey = key[0];
    cycle.flush = false;
    cycle.nextKeeps = true;
    if (runCandidateCycle(cycle, chosen, index) == CycleEnd::kCancelled) {
      open.close();
      ads_rett();
      return kCurvedFaceCancelled;
    }
  }
  open.close();
  if (!chosen) {
    // The host gave the face at the first pass but not now.
    ads_printf("\nARX: Can't get pointer to subentity.");
    {
      endWithNil();
      return kCurvedFaceFailed;
    }
  }
  ads_printf("\n");
  selection.face = std::move(chosen);
  return kCurvedFaceChosen;
}

}  // namespace nb
