#include "insertface/insert_face_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "frame/prompt_file.h"
#include "host/ads.h"
#if !defined(NB_R13)
#include "host/actrans.h"
#endif

namespace nb {

namespace {

// The face the solid makes for path, if it is planar.
std::unique_ptr<AcDbRegion> planarFace(const AcDbEntity* solid, const AcDbFullSubentPath& path) {
  std::unique_ptr<AcDbEntity> face(solid->subentPtr(path));
  if (!face || !face->isKindOf(AcDbRegion::desc())) return nullptr;
  return std::unique_ptr<AcDbRegion>(AcDbRegion::cast(face.release()));
}

void flushGraphics() {
#if !defined(NB_R13)
  if (AcTransactionManager* manager = acTransactionManagerPtr()) manager->flushGraphics();
#endif
}

char upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The only planar face; a later one would replace an earlier one.
void takeOnlyPlanarFace(const OpenPick& open, const InsertEdgePick& pick, InsertFace& chosen) {
  for (int i = 0; i < pick.facePathCount; ++i) {
    if (std::unique_ptr<AcDbRegion> face = planarFace(open.solid(), pick.facePaths[i])) {
      chosen.face = std::move(face);
      chosen.index = i;
    }
  }
}

// Highlights the planar faces in turn until an answer other than the
// next-face letter accepts the one lit.
StepOutcome askAmongPlanarFaces(InsertFaceMode mode, const OpenPick& open,
                                const InsertEdgePick& pick, InsertFace& chosen) {
  if (mode == InsertFaceMode::kPickAsking) ads_printf("\n%s", readPrompt(281));
  // The answer starts as the next-face prompt itself, so the loop is entered;
  // ads_getstring writes at most 133 characters.
  char answer[200];
  std::string next = readPrompt(272);
  next.copy(answer, sizeof answer - 1);
  answer[std::min(next.size(), sizeof answer - 1)] = '\0';
  const char nextLetter = next.empty() ? '\0' : next[0];
  const std::string question = std::string("\n") + readPrompt(271);

  int position = 0;
  int passedWithoutFace = 0;  // guards a turn round the paths that offers nothing
  while (upper(answer[0]) == nextLetter) {
    std::unique_ptr<AcDbRegion> face = planarFace(open.solid(), pick.facePaths[position]);
    if (face) {
      passedWithoutFace = 0;
      const AcDbFullSubentPath& path = pick.facePaths[position];
      flushGraphics();
      open.outermost()->highlight(path);
      int status = ads_getstring(0, question.c_str(), answer);
      open.outermost()->unhighlight(path);
      if (status != RTNORM) {
        ads_printf("\nUser said quit.");
        return StepOutcome::kCancelled;
      }
      chosen.index = position;
      chosen.face = std::move(face);
      if (upper(answer[0]) == nextLetter) chosen.face.reset();
    } else if (++passedWithoutFace >= pick.facePathCount) {
      break;  // no path gives a planar face any more: nothing to offer
    }
    position = (position + 1) % pick.facePathCount;
  }
  if (!chosen.face) chosen.index = -1;
  return StepOutcome::kDone;
}

}  // namespace

StepOutcome chooseInsertFace(InsertFaceMode mode, InsertEdgePick& pick, InsertFace& chosen) {
  StepOutcome outcome = StepOutcome::kDone;
  {
    OpenPick open;
    if (!open.open(pick)) {
      outcome = StepOutcome::kFailed;
    } else if (pick.planarFaceCount == 1) {
      takeOnlyPlanarFace(open, pick, chosen);
    } else {
      outcome = askAmongPlanarFaces(mode, open, pick, chosen);
    }
  }
  if (outcome != StepOutcome::kDone) chosen = InsertFace{};
  pick.facePaths.reset();
  pick.facePathCount = 0;
  return outcome;
}

}  // namespace nb
