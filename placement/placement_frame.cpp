// The edge picks of pickPlacementFrame: a first edge that is a straight line
// or a circular arc, then, after a line, a second straight edge of the same
// solid. A pick that does not fit is refused with a message and asked again;
// a pick that fails or is cancelled ends the call.
#include "placement/placement_frame.h"

#include <cstring>

#include "frame/pick_subentity.h"
#include "host/ads.h"
#include "picking/edge_kind.h"
#include "placement/frame_steps.h"

namespace nb {

namespace {

const char* const kSelectEdge = "\nSelect Edge :";
const char* const kIsoLine = "\nInvalid Edge (probably a ISO-line). Try again.";

bool picked(AcDbObjectId& solidId, EdgePick& pick) {
  if (pickSubentity(kSelectEdge, pick) != kPickDone) return false;
  solidId = pick.entityId;
  return true;
}

// True when the entity's definition list names its type (group 0) "ADPART".
bool isPartType(AcDbObjectId id) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return false;
  resbuf* definition = ads_entget(name);
  bool part = false;
  for (const resbuf* rb = definition; rb; rb = rb->rbnext) {
    if (rb->restype == 0) {
      part = rb->resval.rstring && std::strcmp(rb->resval.rstring, "ADPART") == 0;
      break;
    }
  }
  ads_relrb(definition);
  return part;
}

// The kind of edge at the pick's marker; -1 when the solid cannot be opened.
int edgeKindOf(AcDbObjectId solidId, const EdgePick& pick) {
  ReadOpen solid(solidId, kCannotOpenForRead);
  if (!solid.isOpen()) return -1;
  AcDbFullSubentPath* raw = nullptr;
  int kind = classifyEdgeAtMarker(solid.get(), pick.gsMarker, raw);
  PathArray paths(raw);  // not needed here
  return kind;
}

enum class Lit { kShow, kHide };

// Opens the solid and switches the pick's highlight; false when it cannot
// be opened.
bool switchPickedEdge(AcDbObjectId solidId, const EdgePick& pick, Lit to) {
  ReadOpen solid(solidId, kCannotOpenForRead);
  if (!solid.isOpen()) return false;
  if (to == Lit::kShow)
    showPickedEdge(solid.get(), pick);
  else
    hidePickedEdge(solid.get(), pick);
  return true;
}

}  // namespace

int pickPlacementFrame(AcGePoint3d& origin, AcGeVector3d& faceNormal, AcGeVector3d& xDirection,
                       AcDbObjectId& solidId, AcDbFullSubentPath& facePath, std::int32_t& edgeMode,
                       double& arcRadius, double& arcStartAngle, double& arcEndAngle,
                       AcGePoint3d& edgePoint1, AcGePoint3d& edgePoint2, AcGePoint3d& edgePoint3,
                       AcGePoint3d& edgePoint4, double& offset1, double& offset2,
                       short checkPartType, AcDbObjectIdArray& containerIds) {
  FrameOutputs out{origin,     faceNormal, xDirection,    solidId,     facePath,
                   edgeMode,   arcRadius,  arcStartAngle, arcEndAngle, edgePoint1,
                   edgePoint2, edgePoint3, edgePoint4,    offset1,     offset2};

  EdgePick first;
  int firstKind = kEdgeOther;
  for (;;) {
    if (!picked(solidId, first)) return kFrameRefused;
    containerIds = first.containers;
    if (checkPartType == 1 && isPartType(solidId)) return kFramePartType;
    if (first.gsMarker < 1) {
      ads_printf(kIsoLine);
      continue;
    }
    firstKind = edgeKindOf(solidId, first);
    if (firstKind < 0) return kFrameRefused;
    if (firstKind == kEdgeOther) {
      ads_printf("\nNot a Line or Arc. Try again.");
      continue;
    }
    if (!switchPickedEdge(solidId, first, Lit::kShow)) return kFrameRefused;
    break;
  }
  if (firstKind == kEdgeArc) return arcFrame(out, first);

  EdgePick second;
  for (;;) {
    AcDbObjectId secondId;
    if (!picked(secondId, second)) {
      switchPickedEdge(solidId, first, Lit::kHide);
      return kFrameRefused;
    }
    if (second.gsMarker < 1) {
      ads_printf(kIsoLine);
      continue;
    }
    if (secondId != solidId) {
      ads_printf("\nSelect the second edge on the same solid.");
      continue;
    }
    int kind = edgeKindOf(solidId, second);
    if (kind < 0) return kFrameRefused;
    if (kind != kEdgeStraight) {
      ads_printf("\nNot a line. Try again.");
      continue;
    }
    if (!switchPickedEdge(solidId, first, Lit::kHide)) return kFrameRefused;
    break;
  }
  return twoEdgeFrame(out, first, second);
}

}  // namespace nb
