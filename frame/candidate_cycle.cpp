#include "frame/candidate_cycle.h"

#include <cctype>

#include "frame/drawing_helpers.h"
#include "host/ads.h"

namespace nb {

namespace {

// Longer than any answer the host gives to a string prompt (132 characters
// and the terminator).
constexpr int kAnswerSize = 256;

char upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

OwnedEntity candidateAt(const CandidateCycle& cycle, int position) {
  OwnedEntity sub(cycle.entity->subentPtr(cycle.paths[position]));
  if (!sub || !cycle.isCandidate(sub.get())) return nullptr;
  return sub;
}

}  // namespace

void takeOnlyCandidate(const CandidateCycle& cycle, OwnedEntity& chosen, int& index) {
  for (int i = 0; i < cycle.pathCount; ++i) {
    if (OwnedEntity sub = candidateAt(cycle, i)) {
      chosen = std::move(sub);
      index = i;
    }
  }
}

CycleEnd runCandidateCycle(const CandidateCycle& cycle, OwnedEntity& chosen, int& index) {
  chosen.reset();
  index = -1;
  if (cycle.pathCount < 1) return CycleEnd::kNoneLeft;
  const char key = upper(cycle.nextKey);
  char answer[kAnswerSize] = "";
  int position = 0;
  int passedOver = 0;  // paths in a row that gave no candidate
  for (;;) {
    if (OwnedEntity sub = candidateAt(cycle, position)) {
      passedOver = 0;
      const AcDbFullSubentPath& path = cycle.paths[position];
      if (cycle.flush) flushGraphics();
      cycle.outer->highlight(path);
      int status = ads_getstring(0, cycle.question, answer);
      cycle.outer->unhighlight(path);
      if (status != RTNORM) {
        chosen.reset();
        index = -1;
        ads_printf("\nUser said quit.");
        return CycleEnd::kCancelled;
      }
      chosen = std::move(sub);
      index = position;
      if (upper(answer[0]) != key) return CycleEnd::kAccepted;
      if (!cycle.nextKeeps) {
        chosen.reset();
        index = -1;
      }
    } else if (++passedOver >= cycle.pathCount) {
      // The host no longer gives what it gave when the candidates were
      // counted: there is nothing left to show.
      return CycleEnd::kNoneLeft;
    }
    position = (position + 1) % cycle.pathCount;
  }
}

}  // namespace nb
