// What every entity answers from its shape: subentities and GS markers,
// transform, explode and extents. Block references answer through their
// block (block_reference.cpp).
//
// GS markers of a shape with F faces: face i has marker i, edge j marker
// F + j. A curve entity has no faces, so its one edge has marker 1.
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>

#include <vector>

#include "emulator/db/entities/block_reference_parts.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "emulator/modeler/shape_transform.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/dbblocks.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"

AcDbEntity::AcDbEntity() = default;

AcDbEntity::~AcDbEntity() {
  delete nbemu::geometryOf(*this);
}

void nbemu::setGeometry(AcDbEntity& entity, Geometry* geometry) {
  Geometry*& owned = stateOf(entity).geometry;
  if (geometry == owned) return;
  delete owned;
  owned = geometry;
}

const char* AcDbEntity::typeName() const {
  return "ENTITY";
}

Acad::ErrorStatus AcDbEntity::getSubentPathsAtGsMarker(AcDb::SubentType type, int gsMark,
                                                       const AcGePoint3d& pickPoint,
                                                       const AcGeMatrix3d& viewXform, int& numPaths,
                                                       AcDbFullSubentPath*& subentPaths,
                                                       int numInserts,
                                                       AcDbObjectId* entAndInsertStack) const {
  nbemu::Geometry* const geometry = nbemu::geometryOf(*this);
  numPaths = 0;
  subentPaths = nullptr;
  if (gsMark < 1) return Acad::eInvalidInput;
  if (const auto* reference = AcDbBlockReference::cast(this))
    return nbemu::referencePathsAtMarker(*reference, type, gsMark, pickPoint, viewXform, numPaths,
                                         subentPaths, numInserts, entAndInsertStack);
  if (!geometry || geometry->isEmpty()) return Acad::eNotApplicable;
  if (type != AcDb::kFaceSubentType && type != AcDb::kEdgeSubentType) return Acad::eNotApplicable;
  try {
    const int faces = geometry->faceCount();
    if (gsMark > faces + geometry->edgeCount()) return Acad::eInvalidInput;
    const bool atFace = gsMark <= faces;
    std::vector<int> indexes;
    if (type == AcDb::kFaceSubentType)
      indexes = atFace ? std::vector<int>{gsMark} : geometry->facesOfEdge(gsMark - faces);
    else if (!atFace)
      indexes.push_back(gsMark - faces);
    if (indexes.empty()) return Acad::eOk;
    // The paths carry the insert stack when one is given, else this entity.
    AcDbObjectIdArray ids;
    if (entAndInsertStack && numInserts >= 0)
      for (int i = 0; i <= numInserts; ++i) ids.append(entAndInsertStack[i]);
    else
      ids.append(objectId());
    subentPaths = new AcDbFullSubentPath[indexes.size()];
    for (std::size_t i = 0; i < indexes.size(); ++i)
      subentPaths[i] = AcDbFullSubentPath(ids, AcDbSubentId(type, indexes[i]));
    numPaths = static_cast<int>(indexes.size());
    return Acad::eOk;
  } catch (const Standard_Failure&) {
    delete[] subentPaths;
    subentPaths = nullptr;
    numPaths = 0;
    return Acad::eGeneralModelingFailure;
  }
}

AcDbEntity* AcDbEntity::subentPtr(const AcDbFullSubentPath& path) const {
  nbemu::Geometry* const geometry = nbemu::geometryOf(*this);
  if (!geometry || geometry->isEmpty()) return nullptr;
  const int index = path.subentId().index();
  try {
    switch (path.subentId().type()) {
      case AcDb::kFaceSubentType:
        if (index < 1 || index > geometry->faceCount()) return nullptr;
        return nbemu::entityForFace(*geometry, index);
      case AcDb::kEdgeSubentType:
        if (index < 1 || index > geometry->edgeCount()) return nullptr;
        return nbemu::entityForEdge(*geometry, index);
      default:
        return nullptr;
    }
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& xform) {
  nbemu::Geometry* const geometry = nbemu::geometryOf(*this);
  if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  if (auto* reference = AcDbBlockReference::cast(this))
    return reference->setBlockTransform(xform * reference->blockTransform());
  if (!geometry) return Acad::eNotApplicable;
  // Circles, arcs and ellipses stay what they are only under similarities.
  const bool conic =
      isKindOf(AcDbArc::desc()) || isKindOf(AcDbCircle::desc()) || isKindOf(AcDbEllipse::desc());
  if (conic && !xform.isUniScaledOrtho()) return Acad::eNotApplicable;
  TopoDS_Shape moved;
  if (Acad::ErrorStatus es = nbemu::transformShape(geometry->shape(), xform, moved);
      es != Acad::eOk)
    return es;
  geometry->setShape(moved);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray& entitySet) const {
  nbemu::Geometry* const geometry = nbemu::geometryOf(*this);
  if (const auto* reference = AcDbBlockReference::cast(this))
    return nbemu::explodeReference(*reference, entitySet);
  if (!geometry || geometry->isEmpty() || isKindOf(AcDbCurve::desc())) return Acad::eNotApplicable;
  try {
    // A solid falls apart into its faces, a face into its edges.
    const bool solid = geometry->hasSolid();
    const int count = solid ? geometry->faceCount() : geometry->edgeCount();
    if (count == 0) return Acad::eNotApplicable;
    for (int i = 1; i <= count; ++i) {
      AcDbEntity* piece =
          solid ? nbemu::entityForFace(*geometry, i) : nbemu::entityForEdge(*geometry, i);
      if (piece) entitySet.append(piece);
    }
    return Acad::eOk;
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& extents) const {
  nbemu::Geometry* const geometry = nbemu::geometryOf(*this);
  if (const auto* reference = AcDbBlockReference::cast(this))
    return nbemu::referenceExtents(*reference, extents);
  if (!geometry || geometry->isEmpty()) return Acad::eNotApplicable;
  try {
    const Bnd_Box& box = geometry->extents();
    if (box.IsVoid()) return Acad::eNotApplicable;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    extents.set(AcGePoint3d(x0, y0, z0), AcGePoint3d(x1, y1, z1));
    return Acad::eOk;
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
}
