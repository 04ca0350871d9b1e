// The kernel's own routes to what the placement and insert-face calls
// answer, and the pick sites on a subject that both sides use.
//
// A route is given what adding a solid builds for every call (the face and
// edge maps, the faces of each edge, the edge boxes) and works out
// everything else on each call, straight from the kernel.
#pragma once

#include <Bnd_Box.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <vector>

namespace nbbench {

// The shape's maps and boxes, made once per subject.
struct ShapeIndex {
  explicit ShapeIndex(const TopoDS_Shape& solid);
  TopoDS_Shape shape;
  TopTools_IndexedMapOfShape faces;
  TopTools_IndexedMapOfShape edges;
  TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
  std::vector<Bnd_Box> edgeBoxes;  // grown by the pick distance
  // The edge (1-based) within the pick distance of point, 0 when none.
  int edgeAt(const gp_Pnt& point) const;
};

// A straight edge as a pick site: at(t) is the point a fraction t along it.
struct EdgeSite {
  gp_Pnt start, end;
  gp_Pnt at(double t) const;
};

// Two straight edges of one planar face, not parallel, and where the
// placement is put (typed in the UCS through the edges).
struct PlacementSite {
  EdgeSite first, second;
  gp_Pnt placement;
};

// The plate's sites (front top edge; front and left top edges) and, on any
// other subject, the first edges in face order where the kernel's route
// finds an answer. False when the subject has none.
bool insertFaceSite(const ShapeIndex& index, bool plate, EdgeSite& site);
bool placementSite(const ShapeIndex& index, bool plate, PlacementSite& site);

// The insert face at the edge at point (its first planar face) with its
// frame as a region gives it (origin at the outer wire's first vertex put
// onto the plane, second axis normal x first), the picked edge ordered
// from point, and the opposite edge: the
// edge it shares with a face behind the other planar face and facing the
// other way, else its nearest parallel edge. False when there is none.
struct InsertFaceAnswer {
  gp_Pnt origin, ps, pe, first, second, reference;
  gp_Dir x, y, normal;
};
bool kernelInsertFace(const ShapeIndex& index, const gp_Pnt& point, InsertFaceAnswer& answer);

// The edges at p1 and p2, their common planar face, the frame at the
// placement point (the UCS through the edges) and the wall distance to the
// nearest opposite parallel face of matching area.
struct PlacementAnswer {
  gp_Pnt origin;
  gp_Dir normal, x, y;
  double diagonal = 0, wall = 0;
  int wallFace = -1;
};
bool kernelPlacement(const ShapeIndex& index, const gp_Pnt& p1, const gp_Pnt& p2,
                     const gp_Pnt& placementInUcs, PlacementAnswer& answer);

}  // namespace nbbench
