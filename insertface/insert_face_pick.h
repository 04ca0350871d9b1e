// The pick of nb_arx_select_insert_face: a straight edge of a solid with at
// least one planar face at it, picked by the user (modes 1 and 2) or
// selected at a point LISP gives (mode 3).
#pragma once

#include <memory>
#include <string>

#include "host/acdb.h"
#include "host/adsdefs.h"
#include "host/dbobject.h"

namespace nb {

enum class InsertFaceMode { kPick = 1, kPickAsking = 2, kAtPoint = 3 };

// How a step ended: go on, the user cancelled (LISP gets T), or it failed
// (LISP gets nil; any message has been printed).
enum class StepOutcome { kDone, kCancelled, kFailed };

struct InsertEdgePick {
  AcDbObjectId solidId;
#if !defined(NB_R13)
  AcDbObjectIdArray containers;  // the solid first, the outermost reference last
#endif
  int gsMarker = 0;
  ads_point pickPoint = {0.0, 0.0, 0.0};            // in the UCS current at the pick
  AcGePoint3d ps, pe;                               // the edge, in the solid's coordinates
  bool nested = false;                              // one block reference: transform applies
  AcGeMatrix3d blockTransform;                      // solid to world when nested
  std::unique_ptr<AcDbFullSubentPath[]> facePaths;  // faces at the marker
  int facePathCount = 0;
  int planarFaceCount = 0;

  // The entity the marker queries go to: the outermost reference, or the
  // solid itself when it stands in model space.
  AcDbObjectId outermostId() const;
};

// The outermost entity and the solid open for read (one open when they are
// the same); both closed by close() or at the end of the scope.
class OpenPick {
 public:
  OpenPick() = default;
  ~OpenPick() { close(); }
  OpenPick(const OpenPick&) = delete;
  OpenPick& operator=(const OpenPick&) = delete;

  // False, with "\nARX: Can't open entity for Read.", when either refuses.
  bool open(const InsertEdgePick& pick);
  void close();

  AcDbEntity* outermost() const { return outermost_; }
  AcDbEntity* solid() const { return solid_; }

 private:
  AcDbEntity* outermost_ = nullptr;
  AcDbEntity* solid_ = nullptr;
};

// The subentity paths of type at the pick's marker, asked of the outermost
// entity through the pick's containers.
Acad::ErrorStatus pathsAtMarker(const AcDbEntity* outermost, AcDb::SubentType type,
                                InsertEdgePick& pick, int& count, AcDbFullSubentPath*& paths);

// Picks (or, in mode 3, selects at point) until an edge with a planar face
// is accepted. point: mode 3's point, null in the other modes.
StepOutcome pickInsertEdge(InsertFaceMode mode, const std::string& pickPrompt,
                           const ads_point point, InsertEdgePick& pick);

}  // namespace nb
