// AcDb3dSolid: an OpenCASCADE solid, and its Booleans.
#include <BOPAlgo_GlueEnum.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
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

bool isValidSolid(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return false;
  return BRepCheck_Analyzer(shape).IsValid();
}

double volumeOf(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

}  // namespace nbemu

namespace {

// Faces a Boolean split on one surface become one face again, so that the
// result has the faces a user would expect.
TopoDS_Shape unified(const TopoDS_Shape& shape) {
  ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
  unify.Build();
  return unify.Shape();
}

// The solids of a fuse, merged; a null shape when the kernel failed or the
// result does not pass its validity check.
TopoDS_Shape fused(const TopoDS_Shape& a, const TopoDS_Shape& b, bool glue) {
  BRepAlgoAPI_Fuse fuse;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(a);
  tools.Append(b);
  fuse.SetArguments(arguments);
  fuse.SetTools(tools);
  if (glue) fuse.SetGlue(BOPAlgo_GlueShift);
  fuse.Build();
  if (!fuse.IsDone() || fuse.HasErrors()) return {};
  TopoDS_Shape result = nbemu::solidsOf(unified(fuse.Shape()));
  return nbemu::isValidSolid(result) ? result : TopoDS_Shape();
}

int lumpsOf(const TopoDS_Shape& shape) {
  int lumps = 0;
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) ++lumps;
  return lumps;
}

// True when no point of a lies in or on b: their boxes are apart, or their
// boundaries keep a distance and neither lies inside the other.
bool apart(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  Bnd_Box boxA, boxB;
  BRepBndLib::Add(a, boxA, false);
  BRepBndLib::Add(b, boxB, false);
  if (boxA.IsOut(boxB)) return true;
  BRepExtrema_DistShapeShape distance(a, b);
  return distance.IsDone() && !distance.InnerSolution() &&
         distance.Value() > Precision::Confusion();
}

// Solids that only touch along faces, or lie apart, are united by the
// kernel's gluing option: exact there and far cheaper than a general fuse.
// Gluing does not intersect faces, so on solids that overlap it is not
// sound: it leaves their lumps apart, overlapping. A glued result is taken
// when it is valid, holds the volume of both, and either merged lumps (the
// solids touched along faces) or comes from solids that lie apart; else the
// general fuse unites them.
bool unite(const TopoDS_Shape& a, const TopoDS_Shape& b, TopoDS_Shape& result) {
  const double expected = nbemu::volumeOf(a) + nbemu::volumeOf(b);
  const double slack = 1e-6 * std::max(1.0, std::abs(expected));
  try {
    TopoDS_Shape glued = fused(a, b, /*glue=*/true);
    if (!glued.IsNull() && std::abs(nbemu::volumeOf(glued) - expected) <= slack &&
        (lumpsOf(glued) < lumpsOf(a) + lumpsOf(b) || apart(a, b))) {
      result = glued;
      return true;
    }
  } catch (const Standard_Failure&) {
    // the general fuse below decides
  }
  result = fused(a, b, /*glue=*/false);
  return !result.IsNull();
}

// The result of the operation; false when the kernel fails or would leave a
// broken solid.
bool runBoolean(AcDb::BoolOperType operation, const TopoDS_Shape& a, const TopoDS_Shape& b,
                TopoDS_Shape& result) {
  if (operation == AcDb::kBoolUnite) return unite(a, b, result);
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
  if (operation == AcDb::kBoolSubtract)
    op = std::make_unique<BRepAlgoAPI_Cut>(a, b);
  else
    op = std::make_unique<BRepAlgoAPI_Common>(a, b);
  if (!op->IsDone() || op->HasErrors()) return false;
  result = nbemu::solidsOf(op->Shape());
  // Nothing left is a result (the commands report it); a broken solid is not.
  return result.IsNull() || nbemu::isValidSolid(result);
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
