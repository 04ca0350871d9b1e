// The drawing as a view shows it: every drawn leaf entity (through block
// references to any depth) with its mesh, its place in the world and what of
// it is highlighted, and the current UCS. Built on the session's thread; the
// result is plain data that another thread may read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "emulator/view/shape_mesh.h"
#include "host/acdb.h"
#include "host/ge/acge.h"

namespace nbemu {

class Session;

struct ViewEntity {
  AcDbObjectId id;
  std::string type;  // the definition list's type name ("3DSOLID")
  // The leaf and the references holding it: leaf first, outermost last.
  std::vector<AcDbObjectId> stack;
  AcGeMatrix3d toWorld;
  std::shared_ptr<const ShapeMesh> mesh;
  bool wholeLit = false;
  std::vector<int> litFaces;  // face numbers lit
  std::vector<int> litEdges;  // edge numbers lit
  // A key naming the leaf through its references ("2a1" or "2b0/2a1").
  std::string key() const;
};

struct ViewScene {
  std::vector<ViewEntity> entities;
  AcGePoint3d ucsOrigin;
  AcGeVector3d ucsX{1, 0, 0}, ucsY{0, 1, 0};
  bool ucsIsWorld = true;
};

ViewScene collectScene(Session& session);

// The lit parts of the scene only (the meshes are left out): cheap enough to
// take at every highlight change.
ViewScene collectHighlights(Session& session);

}  // namespace nbemu
