// What ssget selects, for modules and LISP alike: by picks at "Select
// objects: " (":S" one pick), at a point, everything ("X"), by window ("W")
// or crossing ("C") between two points of the current UCS, the last entity
// ("L"), the previous set ("P"), or the objects selected beforehand ("I");
// each optionally through a filter, ":L" leaving out locked layers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emulator/picking/selection_filter.h"
#include "emulator/picking/selection_sets.h"
#include "host/ge/acge.h"

namespace nbemu {

class Session;

struct SelectionQuery {
  enum class Mode { kInteractive, kPoint, kAll, kWindow, kCrossing, kLast, kPrevious, kImplied };
  Mode mode = Mode::kInteractive;
  bool single = false;        // ":S"
  bool unlockedOnly = false;  // ":L"
  AcGePoint3d first, second;  // current UCS
  std::optional<SelectionFilter> filter;

  bool needsTwoPoints() const { return mode == Mode::kWindow || mode == Mode::kCrossing; }
};

// Reads a mode string, a leading "_" aside ("X", "_W", ":S", "_:S:L", ...);
// false for one the host does not offer here.
bool readSelectionMode(const std::string& text, SelectionQuery& query);

// RTNORM with at least one member, RTERROR when nothing was selected, RTCAN
// on Esc. A set made this way becomes the previous one.
int selectObjects(Session& session, const SelectionQuery& query,
                  std::vector<SelectionMember>& members);

// The filter of a definition-list-like chain (restype is the group code);
// nothing, with why in error, when a node or the brackets are wrong.
std::optional<SelectionFilter> filterOfChain(const struct resbuf* chain, std::string& error);

}  // namespace nbemu
