// Deep copies of entities: the same class, its own copy of the shape,
// outside the drawing.
#include <BRepBuilderAPI_Copy.hxx>
#include <Standard_Failure.hxx>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"

namespace nbemu::modeler {

namespace {
AcDbEntity* blankOfClass(const AcRxClass* cls) {
  if (cls == AcDbLine::desc()) return new AcDbLine();
  if (cls == AcDbArc::desc()) return new AcDbArc();
  if (cls == AcDbCircle::desc()) return new AcDbCircle();
  if (cls == AcDbEllipse::desc()) return new AcDbEllipse();
  if (cls == AcDbSpline::desc()) return new AcDbSpline();
  if (cls == AcDbRegion::desc()) return new AcDbRegion();
  if (cls == AcDbBody::desc()) return new AcDbBody();
  if (cls == AcDb3dSolid::desc()) return new AcDb3dSolid();
  return nullptr;
}
}  // namespace

AcDbEntity* cloneEntity(const AcDbEntity& entity) {
  if (const auto* reference = AcDbBlockReference::cast(&entity)) {
    auto* copy = new AcDbBlockReference(reference->position(), reference->blockTableRecord());
    copy->setBlockTransform(reference->blockTransform());
    copy->setVisibility(entity.visibility());
    return copy;
  }
  AcDbEntity* copy = blankOfClass(entity.isA());
  if (!copy) return nullptr;
  if (nbemu::geometryOf(entity) && nbemu::geometryOf(*copy) &&
      !nbemu::geometryOf(entity)->isEmpty()) {
    try {
      // Topology of its own (tolerances and ranges are changed in place);
      // curves and surfaces never are, so the copy shares them. Its faces
      // and edges lie where the original's do: their boxes come with them.
      BRepBuilderAPI_Copy copier(nbemu::geometryOf(entity)->shape(), /*copyGeom=*/false);
      nbemu::geometryOf(*copy)->setCopiedShape(copier, *nbemu::geometryOf(entity));
    } catch (const Standard_Failure&) {
      delete copy;
      return nullptr;
    }
  }
  copy->setVisibility(entity.visibility());
  return copy;
}

}  // namespace nbemu::modeler

AcRxObject* AcDbEntity::clone() const {
  return nbemu::modeler::cloneEntity(*this);
}
