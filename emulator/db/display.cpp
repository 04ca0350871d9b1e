#include "emulator/db/display.h"

#include <algorithm>

#include "emulator/core/session.h"

namespace nbemu {

namespace {
bool same(const Highlight& h, AcDbObjectId entity, const AcDbFullSubentPath& path) {
  return h.entity == entity && h.path == path;
}
}  // namespace

void Display::highlight(AcDbObjectId entity, const AcDbFullSubentPath& path) {
  if (!isHighlighted(entity, path)) highlights_.push_back(Highlight{entity, path});
}

void Display::unhighlight(AcDbObjectId entity, const AcDbFullSubentPath& path) {
  highlights_.erase(std::remove_if(highlights_.begin(), highlights_.end(),
                                   [&](const Highlight& h) { return same(h, entity, path); }),
                    highlights_.end());
}

bool Display::isHighlighted(AcDbObjectId entity, const AcDbFullSubentPath& path) const {
  return std::any_of(highlights_.begin(), highlights_.end(),
                     [&](const Highlight& h) { return same(h, entity, path); });
}

void Display::flushGraphics() {
  ++flushes_;
  queuedFlushes_ = 0;
  flushed_.push_back(highlights_);
}

}  // namespace nbemu

AcTransactionManager::~AcTransactionManager() = default;

AcTransactionManager* acTransactionManagerPtr() {
  return &nbemu::Session::current().display();
}
