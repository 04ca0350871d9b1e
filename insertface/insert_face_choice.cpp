#include "insertface/insert_face_choice.h"

#include <cstdio>

#include "frame/candidate_cycle.h"
#include "frame/prompt_file.h"
#include "frame/read_open.h"
#include "host/ads.h"

namespace nb {

namespace {

// Room for a prompt of the prompt file with "\n" before it.
constexpr int kTextSize = 256;

bool isPlanarFace(const AcDbEntity* face) {
  return face && face->isKindOf(AcDbRegion::desc());
}

// Highlights the planar faces in turn until an answer other than the
// next-face letter accepts the one lit; moving on drops the face shown.
StepOutcome askAmongPlanarFaces(InsertFaceMode mode, CandidateCycle& cycle, OwnedEntity& face,
                                int& index) {
  if (mode == InsertFaceMode::kPickAsking) ads_printf("\n%s", readPrompt(281));
  char next[kTextSize];
  std::snprintf(next, sizeof next, "%s", readPrompt(272));
  char question[kTextSize];
  std::snprintf(question, sizeof question, "\n%s", readPrompt(271));
  cycle.question = question;
  cycle.nextKey = next[0];
  cycle.flush = true;
  cycle.nextKeeps = false;
  if (runCandidateCycle(cycle, face, index) == CycleEnd::kCancelled) return StepOutcome::kCancelled;
  return StepOutcome::kDone;
}

}  // namespace

StepOutcome chooseInsertFace(InsertFaceMode mode, InsertEdgePick& pick, InsertFace& chosen) {
  StepOutcome outcome = StepOutcome::kDone;
  {
    PickOpen open;
    if (!open.open(pick)) {
      outcome = StepOutcome::kFailed;
    } else {
      CandidateCycle cycle;
      cycle.outer = &open.outer();
      cycle.entity = &open.entity();
      cycle.paths = pick.facePaths.get();
      cycle.pathCount = pick.facePathCount;
      cycle.isCandidate = isPlanarFace;
      OwnedEntity face;
      int index = -1;
      if (pick.planarFaceCount == 1)
        takeOnlyCandidate(cycle, face, index);
      else
        outcome = askAmongPlanarFaces(mode, cycle, face, index);
      if (face) {
        chosen.face.reset(AcDbRegion::cast(face.release()));
        chosen.index = index;
      }
    }
  }
  if (outcome != StepOutcome::kDone || !chosen.face) chosen = InsertFace{};
  pick.facePaths.reset();
  pick.facePathCount = 0;
  return outcome;
}

}  // namespace nb
