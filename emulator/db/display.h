// The host's display, headless: which entities and subentities are drawn
// highlighted, the graphics flushes asked for, and the settings that decide
// what a pick meets.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/acdb.h"
#include "host/actrans.h"

namespace nbemu {

// One highlight: on entity (the object whose highlight was called: a solid,
// or the outermost block reference for a nested path), the subentity path
// as given (type 0 for the whole entity).
struct Highlight {
  AcDbObjectId entity;
  AcDbFullSubentPath path;
};

class Display : public AcTransactionManager {
 public:
  // ---- Highlights (they outlive the open and the call) -----------------------
  void highlight(AcDbObjectId entity, const AcDbFullSubentPath& path);
  void unhighlight(AcDbObjectId entity, const AcDbFullSubentPath& path);
  bool isHighlighted(AcDbObjectId entity, const AcDbFullSubentPath& path) const;
  const std::vector<Highlight>& highlights() const { return highlights_; }
  void clearHighlights();

  // ---- Watchers (a view, the transcript's note of what is lit) ---------------
  // Called after each change of the highlights and at each flush.
  enum class Change { kHighlights, kFlush };
  using Watcher = std::function<void(Change)>;
  int addWatcher(Watcher watcher);
  void removeWatcher(int id);

  // ---- Graphics flush (the transaction manager) ---------------------------------
  void queueForGraphicsFlush() override { ++queuedFlushes_; }
  void flushGraphics() override;
  int flushCount() const { return flushes_; }
  // The highlights as they were at each flush, for tests that check that a
  // highlight change was flushed.
  const std::vector<std::vector<Highlight>>& flushedStates() const { return flushed_; }

  // ---- Pick settings ---------------------------------------------------------------
  // The pick aperture in drawing units: the nearest edge within it wins, else
  // the face the point lies on within it.
  double aperture() const { return aperture_; }
  void setAperture(double aperture) { aperture_ = aperture; }
  // Wireframe display: a pick on the inside of a curved face meets an
  // isoline (marker below 1). Shaded (the default) meets the face.
  bool wireframe() const { return wireframe_; }
  void setWireframe(bool on) { wireframe_ = on; }

 private:
  void notify(Change change);

  std::vector<Highlight> highlights_;
  std::vector<std::vector<Highlight>> flushed_;
  std::map<int, Watcher> watchers_;
  int nextWatcher_ = 1;
  int flushes_ = 0;
  int queuedFlushes_ = 0;
  double aperture_ = 0.1;
  bool wireframe_ = false;
};

}  // namespace nbemu
