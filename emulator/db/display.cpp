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
  if (isHighlighted(entity, path)) return;
  highlights_.push_back(Highlight{entity, path});
  notify(Change::kHighlights);
}

void Display::unhighlight(AcDbObjectId entity, const AcDbFullSubentPath& path) {
  const std::size_t before = highlights_.size();
  highlights_.erase(std::remove_if(highlights_.begin(), highlights_.end(),
                                   [&](const Highlight& h) { return same(h, entity, path); }),
                    highlights_.end());
  if (highlights_.size() != before) notify(Change::kHighlights);
}

void Display::clearHighlights() {
  if (highlights_.empty()) return;
  highlights_.clear();
  notify(Change::kHighlights);
}

int Display::addWatcher(Watcher watcher) {
  const int id = nextWatcher_++;
  watchers_[id] = std::move(watcher);
  return id;
}

void Display::removeWatcher(int id) {
  watchers_.erase(id);
}

void Display::notify(Change change) {
  // A watcher may add or remove watchers; work on a copy.
  std::map<int, Watcher> watchers = watchers_;
  for (auto& [id, watcher] : watchers)
    if (watcher) watcher(change);
}

bool Display::isHighlighted(AcDbObjectId entity, const AcDbFullSubentPath& path) const {
  return std::any_of(highlights_.begin(), highlights_.end(),
                     [&](const Highlight& h) { return same(h, entity, path); });
}

void Display::flushGraphics() {
  ++flushes_;
  queuedFlushes_ = 0;
  flushed_.push_back(highlights_);
  notify(Change::kFlush);
}

}  // namespace nbemu

AcTransactionManager::~AcTransactionManager() = default;

AcTransactionManager* acTransactionManagerPtr() {
  return &nbemu::Session::current().display();
}
