#include "placement/edge_highlight.h"

#include "frame/drawing_helpers.h"
#include "frame/read_open.h"
#include "host/ads.h"

namespace nb {

namespace {

enum class Switch { kOn, kOff };

void switchEdge(const Pick& pick, Switch to) {
  ReadOpen outermost(pick.outermostId(), kCannotOpenForRead);
  if (!outermost.isOpen()) {
    ads_retnil();
    return;
  }
  int count = 0;
  PathArray paths;
  pathsAtMarker(*outermost.get(), AcDb::kEdgeSubentType, pick, count, paths);
  if (pick.gsMarker < 1 || count < 1) return;
  flushGraphics();
  if (to == Switch::kOn)
    outermost->highlight(paths[0]);
  else
    outermost->unhighlight(paths[0]);
  flushGraphics();
}

}  // namespace

void highlightPickedEdge(const Pick& pick) {
  switchEdge(pick, Switch::kOn);
}

void unhighlightPickedEdge(const Pick& pick) {
  switchEdge(pick, Switch::kOff);
}

}  // namespace nb
