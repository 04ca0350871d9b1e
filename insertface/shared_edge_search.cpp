// The shared-edge search: at an edge where two planar faces meet, the face
// opposite the other face (the one that is not the insert face) closes the
// insert face on its far side; the edge the two share is the opposite edge.
#include <algorithm>
#include <memory>
#include <vector>

#include "frame/pick_subentity.h"
#include "host/ads.h"
#include "insertface/opposite_edge_searches.h"

namespace nb {

namespace {

struct Segment {
  AcGePoint3d start, end;
};

// The region the solid makes at the marker whose plane is not the insert
// face's; the last such wins. Null (with a message) when there is none or
// the query fails.
std::unique_ptr<AcDbRegion> otherFaceAtMarker(const AcDbEntity* solid, int gsMarker,
                                              const AcGePlane& insertPlane) {
  // Asked of the solid itself: no containers.
  Pick pick;
  pick.gsMarker = gsMarker;
  int count = 0;
  PathArray paths;
  Acad::ErrorStatus status = pathsAtMarker(*solid, AcDb::kFaceSubentType, pick, count, paths);
  if (status != Acad::eOk) {
    ads_printf("\nARX: Can't get subentity.");
    return nullptr;
  }
  if (!paths) {
    ads_printf("\nARX: Internal error, geometry not consistent.");
    return nullptr;
  }
  std::unique_ptr<AcDbRegion> other;
  for (int i = 0; i < count; ++i) {
    OwnedEntity face(solid->subentPtr(paths[i]));
    AcDbRegion* region = AcDbRegion::cast(face.get());
    if (!region) continue;  // deleted with face
    AcGePlane plane;
    region->getPlane(plane);
    if (plane != insertPlane) {
      other.reset(AcDbRegion::cast(face.release()));
    }
  }
  // Every planar face here lies in the insert face's plane: no face to look
  // behind, which the geometry at a picked edge should never give.
  if (!other) ads_printf("\nARX: Internal error, geometry not consistent.");
  return other;
}

// Faces of the solid that face the other way than the other face and lie
// behind it, in face order.
std::vector<std::unique_ptr<AcDbRegion>> facesBehind(const AcDbEntity* solid,
                                                     const AcDbRegion& other) {
  AcGeVector3d otherNormal;
  other.getNormal(otherNormal);
  AcGePlane otherPlane;
  other.getPlane(otherPlane);

  std::vector<std::unique_ptr<AcDbRegion>> candidates;
  for (int index = 1;; ++index) {
    OwnedEntity face(solid->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, index)));
    if (!face) break;
    AcDbRegion* region = AcDbRegion::cast(face.get());
    if (!region) continue;
    AcGeVector3d normal;
    region->getNormal(normal);
    if (!otherNormal.isEqualTo(-normal)) continue;
    AcGePlane plane;
    region->getPlane(plane);
    AcGePoint3d onOther;
    AcGePoint3d onThis = plane.closestPointToPlanarEnt(otherPlane, onOther);
    if ((onThis - onOther).normal().isEqualTo(otherNormal)) continue;  // in front
    candidates.emplace_back(AcDbRegion::cast(face.release()));
  }
  return candidates;
}

// A face's box, grown so that an end point off its face by a vertex's
// tolerance still falls inside; false when the host gives none.
bool grownExtents(const AcDbEntity& face, AcDbExtents& box) {
  if (face.getGeomExtents(box) != Acad::eOk) return false;
  const AcGeVector3d diagonal = box.maxPoint() - box.minPoint();
  const double margin = 0.01 * diagonal.length() + 1e-6;
  const AcGeVector3d grow(margin, margin, margin);
  box.set(box.minPoint() - grow, box.maxPoint() + grow);
  return true;
}

bool apart(const AcDbExtents& a, const AcDbExtents& b) {
  for (int i = 0; i < 3; ++i)
    if (a.maxPoint()[i] < b.minPoint()[i] || b.maxPoint()[i] < a.minPoint()[i]) return true;
  return false;
}

double score(const Segment& pair, const AcGePoint3d& ps, const AcGePoint3d& pe) {
  return std::min(ps.distanceTo(pair.start), ps.distanceTo(pair.end)) +
         std::min(pe.distanceTo(pair.start), pe.distanceTo(pair.end));
}

}  // namespace

SearchOutcome sharedEdgeSearch(const AcDbEntity* solid, int gsMarker, const AcDbRegion* insertFace,
                               const AcGePoint3d& ps, const AcGePoint3d& pe, OppositeEdge& result) {
  AcGePlane insertPlane;
  insertFace->getPlane(insertPlane);
  std::unique_ptr<AcDbRegion> other = otherFaceAtMarker(solid, gsMarker, insertPlane);
  if (!other) return SearchOutcome::kFailed;
  std::vector<std::unique_ptr<AcDbRegion>> candidates = facesBehind(solid, *other);

  // A candidate shares an edge only where its box meets the insert face's:
  // the edges of the others, which can match nothing, are not read.
  AcDbExtents insertBox;
  const bool bounded = grownExtents(*insertFace, insertBox);
  // The insert face's straight edges, read once, when a candidate needs them.
  std::vector<Segment> insertEdges;
  bool insertRead = false;

  std::vector<Segment> shared;  // every match in order, duplicates included
  for (const auto& candidate : candidates) {
    AcDbExtents box;
    if (bounded && grownExtents(*candidate, box) && apart(box, insertBox)) continue;
    if (!insertRead) {
      insertRead = true;
      forEachStraightEdge(insertFace, [&](const AcDbLine& line) {
        insertEdges.push_back({line.startPoint(), line.endPoint()});
      });
    }
    forEachStraightEdge(candidate.get(), [&](const AcDbLine& line) {
      AcGePoint3d a1 = line.startPoint(), a2 = line.endPoint();
      for (const Segment& b : insertEdges)
        if ((a1 == b.start && a2 == b.end) || (a1 == b.end && a2 == b.start)) shared.push_back(b);
    });
  }
  if (shared.empty()) return SearchOutcome::kNothing;

  const Segment* choice = &shared.front();
  double best = score(*choice, ps, pe);
  for (const Segment& pair : shared) {
    double s = score(pair, ps, pe);
    if (s < best) {  // strictly: the first of equal scores stays
      best = s;
      choice = &pair;
    }
  }
  result.found = true;
  result.first = choice->start;
  result.second = choice->end;
  result.reference =
      choice->start.distanceTo(ps) < choice->end.distanceTo(ps) ? choice->start : choice->end;
  return SearchOutcome::kFound;
}

}  // namespace nb
