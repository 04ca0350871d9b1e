// A drawing for the picking tests: boxes in model space and in blocks,
// block references with any transform, and what a marker names on a solid.
#pragma once

#include <string>
#include <vector>

#include "emulator/core/session.h"
#include "host/dbblocks.h"
#include "host/ge/acge.h"

namespace picktest {

// Rotation about an oblique axis, scale 2, then a move: a reference's
// transform that leaves nothing where it was.
AcGeMatrix3d rotatedScaledMoved();
// Another one, for the inner level of a nesting.
AcGeMatrix3d quarterTurnMoved();

class Drawing {
 public:
  nbemu::Session session;

  AcDbObjectId addToModelSpace(AcDbEntity* entity);
  // Adds to the named block, made when missing.
  AcDbObjectId addToBlock(const std::string& block, AcDbEntity* entity);
  // A box with corners (0,0,0) and (10,10,10) unless told otherwise.
  AcDbObjectId addBox(const AcGePoint3d& corner = {0, 0, 0},
                      const AcGePoint3d& opposite = {10, 10, 10});
  AcDbObjectId addBoxToBlock(const std::string& block);
  // A reference to block with transform, in model space or in another block.
  AcDbObjectId insert(const std::string& block, const AcGeMatrix3d& transform);
  AcDbObjectId insertInto(const std::string& into, const std::string& block,
                          const AcGeMatrix3d& transform);

  // The outward normals (own coordinates) of the faces that meet at marker
  // on the solid id: one for a face marker, two for an edge marker.
  std::vector<AcGeVector3d> faceNormalsAtMarker(AcDbObjectId id, int marker);

  void name(AcDbObjectId id, ads_name out) {
    ads_name n;
    session.database().nameOf(id, n);
    out[0] = n[0];
    out[1] = n[1];
  }
};

// Same vectors, in any order, within 1e-9.
bool sameDirections(std::vector<AcGeVector3d> a, std::vector<AcGeVector3d> b);

}  // namespace picktest
