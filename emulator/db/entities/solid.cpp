// AcDb3dSolid: an OpenCASCADE solid, and its Booleans.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRep_Builder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <memory>
#include <vector>

#include "emulator/core/rx_define.h"
#include "emulator/db/entities/solid_shape.h"
#include "emulator/modeler/geometry.h"
#include "host/dbbrep.h"

NB_RX_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity)

namespace nbemu {

TopoDS_Shape solidsOf(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return {};
  std::vector<TopoDS_Shape> solids;
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) solids.push_back(e.Current());
  if (solids.empty()) return {};
  if (solids.size() == 1) return solids.front();
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& solid : solids) builder.Add(compound, solid);
  return compound;
}

}  // namespace nbemu

namespace {
// The result of the operation, or a null shape when the kernel fails.
bool runBoolean(AcDb::BoolOperType operation, const TopoDS_Shape& a, const TopoDS_Shape& b,
                TopoDS_Shape& result) {
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
  switch (operation) {
    case AcDb::kBoolUnite: op = std::make_unique<BRepAlgoAPI_Fuse>(a, b); break;
    case AcDb::kBoolSubtract: op = std::make_unique<BRepAlgoAPI_Cut>(a, b); break;
    case AcDb::kBoolIntersect: op = std::make_unique<BRepAlgoAPI_Common>(a, b); break;
  }
  if (!op || !op->IsDone() || op->HasErrors()) return false;
  result = op->Shape();
  if (operation == AcDb::kBoolUnite && !result.IsNull()) {
    // Faces the fuse split on one surface become one face again.
    ShapeUpgrade_UnifySameDomain unify(result, true, true, false);
    unify.Build();
    result = unify.Shape();
  }
  result = nbemu::solidsOf(result);
  return true;
}
}  // namespace

AcDb3dSolid::AcDb3dSolid() { setGeometry(new nbemu::Geometry); }

bool AcDb3dSolid::isNull() const { return !geometry() || !geometry()->hasSolid(); }

Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* other) {
  if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  if (!other || other == this) return Acad::eInvalidInput;
  if (Acad::ErrorStatus es = other->assertWriteEnabled(); es != Acad::eOk) return es;
  if (operation != AcDb::kBoolUnite && operation != AcDb::kBoolSubtract &&
      operation != AcDb::kBoolIntersect)
    return Acad::eInvalidInput;
  if (isNull() || other->isNull()) return Acad::eInvalidInput;
  TopoDS_Shape result;
  try {
    if (!runBoolean(operation, geometry()->shape(), other->geometry()->shape(), result))
      return Acad::eGeneralModelingFailure;
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
  geometry()->setShape(result);
  other->geometry()->setShape(TopoDS_Shape());
  return Acad::eOk;
}
