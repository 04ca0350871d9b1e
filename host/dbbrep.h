// Boundary-represented entities: regions (one planar face), bodies (a curved
// face, or any other B-rep that is no solid) and 3D solids.
#pragma once

#include "host/dbobject.h"

class NB_HOST_API AcDbRegion : public AcDbEntity {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbRegion);
  AcDbRegion();

  // The plane of the face: its origin lies on the face and its axes are
  // orthonormal, first x second being the normal.
  Acad::ErrorStatus getPlane(AcGePlane& plane) const;
  // The unit normal; for a face of a solid it points out of the solid.
  Acad::ErrorStatus getNormal(AcGeVector3d& normal) const;
  Acad::ErrorStatus getArea(double& area) const;
  const char* typeName() const override { return "REGION"; }
};

class NB_HOST_API AcDbBody : public AcDbEntity {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbBody);
  AcDbBody();
  const char* typeName() const override { return "BODY"; }
};

class NB_HOST_API AcDb3dSolid : public AcDbEntity {
 public:
  NB_RX_DECLARE_MEMBERS(AcDb3dSolid);
  AcDb3dSolid();

  // Cuts the solid by plane: the part on the side the normal points to stays
  // here; with getNegHalfToo the other part comes back as a new solid outside
  // the drawing (null when there is none).
  Acad::ErrorStatus getSlice(const AcGePlane& plane, bool getNegHalfToo,
                             AcDb3dSolid*& negHalfSolid);
  // Unites, subtracts or intersects other into this solid; other is left
  // empty.
  Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* other);
  // True when the solid holds no volume (after it was united into another).
  bool isNull() const;
  const char* typeName() const override { return "3DSOLID"; }
};
