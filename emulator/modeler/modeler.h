// What the rest of the emulator asks of the modeler: solids made from
// primitives or read from STEP files, and what lies under a point on an
// entity. Everything comes from the kernel (OpenCASCADE).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/dbblocks.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"

namespace nbemu::modeler {

// ---- Primitives (new entities outside the drawing; null when degenerate) -----
// A box from two opposite corners (edges along the axes).
AcDb3dSolid* makeBox(const AcGePoint3d& corner, const AcGePoint3d& opposite);
// A cylinder standing on the base centre along +Z.
AcDb3dSolid* makeCylinder(const AcGePoint3d& baseCenter, double radius, double height);
// A cone standing on the base centre along +Z, its apex at the top.
AcDb3dSolid* makeCone(const AcGePoint3d& baseCenter, double baseRadius, double height);

// ---- Copies -------------------------------------------------------------------
// A deep copy of entity, of its class, outside the drawing; null for a class
// the modeler does not make. AcDbEntity's clone() answers with it.
AcDbEntity* cloneEntity(const AcDbEntity& entity);

// ---- Booleans with many tools ------------------------------------------------------
// first (open for write) united with, minus, or intersected with all of
// others at once, checked once; the others stay as they are. eOk with first
// left null when nothing of it is left; on failure first is unchanged.
Acad::ErrorStatus combineSolids(AcDb::BoolOperType operation, AcDb3dSolid& first,
                                const std::vector<const AcDb3dSolid*>& others);

// ---- STEP import ---------------------------------------------------------------
// A STEP file as parts placed in a tree: a leaf holds one solid; an
// assembly node holds placed children. Lengths are millimetres.
struct ImportedNode {
  std::string name;                  // the product's name (may be empty)
  std::vector<AcDb3dSolid*> solids;  // new entities outside the drawing
  struct Child {
    AcGeMatrix3d placement;              // child coordinates to this node's
    std::shared_ptr<ImportedNode> node;  // shared when a part is instanced twice
  };
  std::vector<Child> children;
};

struct ImportResult {
  std::shared_ptr<ImportedNode> root;  // null on failure
  std::string error;                   // why, in the host's words
  int shapesLeftOut = 0;               // shells, faces, curves and points that are no solid
};

// Reads the file in a child process, so that a crash of the kernel's reader
// on a damaged file is an error here rather than the end of the host; a
// reader that takes longer than the time limit is stopped.
ImportResult importStep(const std::string& path, int timeLimitSeconds = 300);

// ---- Under a point ---------------------------------------------------------------
// What a pick at point (in the entity's own coordinates) meets on entity:
// the nearest edge within aperture wins, else a face the point lies on within
// aperture. marker is the GS marker of that subentity (edges and faces of a
// solid; for a curve entity, 1). wireframe: a point on the inside of a
// curved face meets an isoline, whose marker is below 1.
struct PickHit {
  int marker = 0;
  bool onEdge = false;
  double distance = 0;  // from the point to the subentity
};
// edgesOnly: only an edge hit is wanted (a face already met the point).
std::optional<PickHit> pickOnEntity(const AcDbEntity& entity, const AcGePoint3d& point,
                                    double aperture, bool wireframe, bool edgesOnly = false);

// The box (own coordinates) around every face and edge of entity, where a
// pick can meet it; none when nothing of it can be picked.
struct PickBox {
  AcGePoint3d low, high;
};
std::optional<PickBox> pickableBox(const AcDbEntity& entity);

// The end point of an edge of entity nearest point within aperture (own
// coordinates), for the end-point object snap.
std::optional<AcGePoint3d> nearestEndPoint(const AcDbEntity& entity, const AcGePoint3d& point,
                                           double aperture);

// ---- Window and crossing selection ----------------------------------------------
// How entity meets the prism over the rectangle (x0, y0)-(x1, y1) of the
// view's XY plane, toView taking the entity's own coordinates to the view's.
enum class WindowMeet { kOutside, kCrossing, kInside };
WindowMeet meetWindow(const AcDbEntity& entity, const AcGeMatrix3d& toView, double x0, double y0,
                      double x1, double y1);

// Builds what picks and subentity queries of a solid need (maps, boxes,
// their index) when the solid enters the drawing or a change of it ends,
// so that the first click does not wait for it. Nothing for other entities.
void prepareForQueries(const AcDbEntity& entity);

// True when the entity passes the kernel's validity check (tests use it
// after every change of a solid).
bool isValidShape(const AcDbEntity& entity);

}  // namespace nbemu::modeler
