// Choosing one subentity among those at a pick: the only candidate, or the
// candidates highlighted one at a time while the user is asked whether to
// go on to the next.
#pragma once

#include "frame/pick_subentity.h"

namespace nb {

struct CandidateCycle {
  const AcDbEntity* outer = nullptr;   // the highlights go on it
  const AcDbEntity* entity = nullptr;  // it makes the subentities of the paths
  const AcDbFullSubentPath* paths = nullptr;
  int pathCount = 0;
  bool (*isCandidate)(const AcDbEntity* subentity) = nullptr;
  const char* question = "";  // asked with a candidate lit
  // An answer that begins with this letter (either case) moves on.
  char nextKey = 'N';
  // Queued graphics flushed before each highlight so that it shows at once
  // (the newer host; the older one draws at once).
  bool flush = false;
  // Whether the candidate shown stays the choice when the user moves on,
  // until another one is shown.
  bool nextKeeps = true;
};

enum class CycleEnd {
  kAccepted,   // an answer other than the next key
  kCancelled,  // Esc at the question: "\nUser said quit." printed, nothing chosen
  kNoneLeft,   // a whole round of paths gave no candidate any more
};

// The candidates in path order, round again after the last. chosen and
// index (its position in the paths, -1 for none) hold the choice.
CycleEnd runCandidateCycle(const CandidateCycle& cycle, OwnedEntity& chosen, int& index);

// With exactly one candidate nothing is asked: the last path that gives one.
void takeOnlyCandidate(const CandidateCycle& cycle, OwnedEntity& chosen, int& index);

}  // namespace nb
