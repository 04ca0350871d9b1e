// Two straight edges of one solid: they must lie in one plane and must not
// be parallel. The three-point UCS through them becomes current; the user
// picks a placement point (a rubber band from where the edge lines meet) and
// gives a distance from each edge, the placement point's own distance being
// the default. The origin is where the edge lines meet once each is shifted
// by its distance. The solid stays open for read throughout.
#include "frame/ucs_points.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"
#include "placement/edge_geometry.h"
#include "placement/face_paths.h"
#include "placement/frame_steps.h"

namespace nb {

namespace {

struct EdgeLine {
  AcGePoint3d start, end;
};

// The point of the unbounded line through the edge nearest q, asked of the
// host's line.
AcGePoint3d footOnLine(const EdgeLine& edge, const AcGePoint3d& q) {
  AcDbLine line(edge.start, edge.end);
  AcGePoint3d foot = edge.start;
  line.getClosestPointTo(q, foot, true);
  return foot;
}

enum class DistanceAnswer { kValue, kCancelled };

// Highlights the edge while its distance is asked (prompt: a format with
// the default, shown with six decimals). Enter takes the default, and so
// does any other answer that is neither a number nor Esc.
DistanceAnswer askDistance(const AcDbEntity* solid, const EdgePick& pick, const char* prompt,
                           double defaultValue, double& value) {
  showPickedEdge(solid, pick);
  ads_printf(prompt, defaultValue);
  ads_real typed = 0;
  const int status = ads_getreal("", &typed);
  hidePickedEdge(solid, pick);
  if (status == RTCAN) {
    ads_printf("\nCancelled by the user.");
    return DistanceAnswer::kCancelled;
  }
  value = status == RTNORM ? typed : defaultValue;
  return DistanceAnswer::kValue;
}

// The face carrying both edges (the last common one in the host's order).
// A planar one gives the normal. Otherwise the normal is the unit cross
// product of the shifts, and a planar face of edge 1 whose normal is that
// one (either sense) takes its place.
void carryingFace(FrameOutputs& out, const AcDbEntity* solid, const EdgePick& first,
                  const EdgePick& second, const AcGeVector3d& v1, const AcGeVector3d& v2,
                  const AcGeMatrix3d& transform, bool nested) {
  PathArray facesOf1, facesOf2;
  const int count1 = facePathsAtEdge(solid, first.gsMarker, facesOf1);
  const int count2 = facePathsAtEdge(solid, second.gsMarker, facesOf2);
  for (int i = 0; i < count1; ++i)
    for (int j = 0; j < count2; ++j)
      if (facesOf1[i] == facesOf2[j]) out.facePath = facesOf1[i];

  OwnedEntity common(solid->subentPtr(out.facePath));
  if (const AcDbRegion* region = AcDbRegion::cast(common.get())) {
    region->getNormal(out.faceNormal);
    if (nested) out.faceNormal.transformBy(transform);
    return;
  }
  const AcGeVector3d across = v1.crossProduct(v2);
  out.faceNormal = across.length() > 0 ? across / across.length() : across;
  for (int i = 0; i < count1; ++i) {
    OwnedEntity face(solid->subentPtr(facesOf1[i]));
    const AcDbRegion* region = AcDbRegion::cast(face.get());
    if (!region) continue;
    AcGeVector3d n;
    region->getNormal(n);
    if (nested) n.transformBy(transform);
    if (n.isEqualTo(out.faceNormal, AcGeContext::gTol) ||
        n.isEqualTo(-out.faceNormal, AcGeContext::gTol)) {
      out.faceNormal = n;
      out.facePath = facesOf1[i];
    }
  }
}

}  // namespace

int twoEdgeFrame(FrameOutputs& out, const EdgePick& first, const EdgePick& second) {
  out.edgeMode = 0;
  ReadOpen solid(out.solidId, kCannotOpenForRead);
  if (!solid.isOpen()) return 0;
  AcGeMatrix3d transform;
  bool nested = false;
  if (!blockTransformOf(first, transform, nested)) return 0;

  OwnedEntity edge1 = edgeEntityAt(solid.get(), first.gsMarker);
  OwnedEntity edge2 = edgeEntityAt(solid.get(), second.gsMarker);
  const AcDbLine* line1 = AcDbLine::cast(edge1.get());
  const AcDbLine* line2 = AcDbLine::cast(edge2.get());
  if (!line1 || !line2) {
    // The test that let these picks through said line; the host now says other.
    ads_printf("\nNot a line.");
    return 0;
  }
  out.edgePoint1 = line1->startPoint();
  out.edgePoint2 = line1->endPoint();
  out.edgePoint3 = line2->startPoint();
  out.edgePoint4 = line2->endPoint();
  EdgeLine a{out.edgePoint1, out.edgePoint2};
  EdgeLine b{out.edgePoint3, out.edgePoint4};

  PlanePoints plane;
  if (!choosePlanePoints(a.start, a.end, b.start, b.end, plane)) {
    // Both edges have no length: there is no plane to place in.
    ads_printf("\nCan't find three different points.");
    return 0;
  }
  if (nested) {
    for (AcGePoint3d* p :
         {&plane.p1, &plane.p2, &plane.p3, &plane.p4, &a.start, &a.end, &b.start, &b.end,
          &out.edgePoint1, &out.edgePoint2, &out.edgePoint3, &out.edgePoint4})
      p->transformBy(transform);
  }

  // Collinear plane points (the same edge twice) make no plane: every point
  // counts as on it, and the lines are then parallel.
  if (!AcGePlane(plane.p1, plane.p2, plane.p3).isOn(plane.p4, AcGeContext::gTol)) {
    ads_printf("\nThe two lines does not lie in the same plane.");
    return 0;
  }
  const AcGeLine3d lineA(a.start, a.end);
  const AcGeLine3d lineB(b.start, b.end);
  if (lineA.isParallelTo(lineB, AcGeContext::gTol)) {
    ads_printf("\nLines are parallell.");
    return 0;
  }

  ads_point p1 = {plane.p1.x, plane.p1.y, plane.p1.z};
  ads_point p2 = {plane.p2.x, plane.p2.y, plane.p2.z};
  ads_point p3 = {plane.p3.x, plane.p3.y, plane.p3.z};
  ads_command(RTSTR, "_.UCS", RTSTR, "_3p", RT3DPOINT, p1, RT3DPOINT, p2, RT3DPOINT, p3, 0);

  AcGePoint3d meet(0, 0, 0);
  lineA.intersectWith(lineB, meet, AcGeContext::gTol);
  ads_point base = {meet.x, meet.y, meet.z};
  worldToUcs(base);
  ads_point answer;
  if (ads_getpoint(base, "\nSelect placement :", answer) != RTNORM) {
    ads_printf("\nNo valid point selected.");
    return 0;
  }
  ucsToWorld(answer);
  const AcGePoint3d q(answer[0], answer[1], answer[2]);

  const AcGePoint3d foot1 = footOnLine(a, q);
  const AcGePoint3d foot2 = footOnLine(b, q);
  const double d1 = foot1.distanceTo(q);
  const double d2 = foot2.distanceTo(q);

  double value1 = d1, value2 = d2;
  if (askDistance(solid.get(), first, "\nDistance from Edge 1 <%f> :", d1, value1) ==
      DistanceAnswer::kCancelled)
    return 0;
  if (askDistance(solid.get(), second, "\nDistance from Edge 2 <%f> :", d2, value2) ==
      DistanceAnswer::kCancelled)
    return 0;
  out.offset1 = value1;
  out.offset2 = value2;

  const EdgeShift shift1 = edgeShift(q, foot1, d1, a.start, b.start, b.end);
  const EdgeShift shift2 = edgeShift(q, foot2, d2, b.start, a.start, a.end);
  carryingFace(out, solid.get(), first, second, shift1.direction, shift2.direction, transform,
               nested);

  const AcGeVector3d move1 = scaledShift(shift1, value1);
  const AcGeVector3d move2 = scaledShift(shift2, value2);
  const AcGeLine3d shiftedA(a.start + move1, a.end + move1);
  const AcGeLine3d shiftedB(b.start + move2, b.end + move2);
  shiftedA.intersectWith(shiftedB, out.origin, AcGeContext::gTol);  // else origin stays
  out.xDirection = plane.p1 - plane.p2;
  return 1;
}

}  // namespace nb
