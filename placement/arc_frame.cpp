// One circular-arc edge: the frame is the arc's centre, the direction from
// its end point to the centre and the normal of the last planar face that
// borders it. No UCS is set and nothing more is asked.
#include "host/ads.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"
#include "placement/face_paths.h"
#include "placement/frame_steps.h"

namespace nb {

int arcFrame(FrameOutputs& out, const EdgePick& first) {
  out.edgeMode = 1;
  ReadOpen solid(out.solidId, kCannotOpenForRead);
  if (!solid.isOpen()) return 0;
  AcGeMatrix3d transform;
  bool nested = false;
  if (!blockTransformOf(first, transform, nested)) return 0;

  OwnedEntity edge = edgeEntityAt(solid.get(), first.gsMarker);
  const AcDbArc* arc = AcDbArc::cast(edge.get());
  if (!arc) {
    // The test that let this pick through said arc; the host now says other.
    ads_printf("\nNot a Line or Arc.");
    hidePickedEdge(solid.get(), first);
    return 0;
  }
  out.origin = arc->center();
  out.arcRadius = arc->radius();
  out.arcStartAngle = arc->startAngle();
  out.arcEndAngle = arc->endAngle();
  AcGePoint3d end;
  arc->getEndPoint(end);
#if !defined(NB_R13)
  out.edgePoint1 = end;
#endif
  out.xDirection = out.origin - end;

  // The last planar face in the host's order wins.
  PathArray faces;
  const int count = facePathsAtEdge(solid.get(), first.gsMarker, faces);
  for (int i = 0; i < count; ++i) {
    OwnedEntity face(solid->subentPtr(faces[i]));
    if (const AcDbRegion* region = AcDbRegion::cast(face.get())) {
      out.facePath = faces[i];
      region->getNormal(out.faceNormal);
    }
  }

  if (nested) {
    out.origin.transformBy(transform);
#if !defined(NB_R13)
    out.edgePoint1.transformBy(transform);
#endif
    out.xDirection.transformBy(transform);
    out.faceNormal.transformBy(transform);
  }
  hidePickedEdge(solid.get(), first);
  return 1;
}

}  // namespace nb
