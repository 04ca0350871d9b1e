// AcDb3dSolid: an OpenCASCADE solid, and its Booleans.
#include <BOPAlgo_GlueEnum.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "emulator/core/rx_define.h"
#include "emulator/db/entities/solid_shape.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/boolean_options.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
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

nbemu::CheckedFaces checkedFacesOf(std::initializer_list<const TopoDS_Shape*> sources) {
  nbemu::CheckedFaces checked;
  for (const TopoDS_Shape* source : sources) checked.addFacesOf(*source);
  return checked;
}

// Faces a Boolean split on one surface become one face again, so that the
// result has the faces a user would expect.
TopoDS_Shape unified(const TopoDS_Shape& shape) {
  ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
  unify.Build();
  return unify.Shape();
}

int lumpsOf(const TopoDS_Shape& shape) {
  int lumps = 0;
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) ++lumps;
  return lumps;
}

// The solids of a fuse, merged; a null shape when the kernel failed or the
// result does not pass its validity check. Glued solids that stayed apart
// (no lump of one met a lump of the other) have no face split by the union:
// nothing to merge.
TopoDS_Shape fused(const TopoDS_Shape& a, const TopoDS_Shape& b, bool glue) {
  BRepAlgoAPI_Fuse fuse;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(a);
  tools.Append(b);
  fuse.SetArguments(arguments);
  fuse.SetTools(tools);
  if (glue) fuse.SetGlue(BOPAlgo_GlueShift);
  nbemu::setBooleanOptions(fuse);
  fuse.Build();
  if (!fuse.IsDone() || fuse.HasErrors()) return {};
  TopoDS_Shape result = nbemu::solidsOf(fuse.Shape());
  if (!glue || lumpsOf(result) < lumpsOf(a) + lumpsOf(b)) result = nbemu::solidsOf(unified(result));
  return nbemu::isValidChange(result, checkedFacesOf({&a, &b})) ? result : TopoDS_Shape();
}

// How far apart two solids must stay on either side of a plane: their own
// tolerance, so that solids touching within it count as touching.
double contactTolerance(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  double most = Precision::Confusion();
  for (const TopoDS_Shape* s : {&a, &b})
    for (TopExp_Explorer e(*s, TopAbs_VERTEX); e.More(); e.Next())
      most = std::max(most, BRep_Tool::Tolerance(TopoDS::Vertex(e.Current())));
  return most;
}

std::vector<gp_Pnt> verticesOf(const TopoDS_Shape& shape) {
  std::vector<gp_Pnt> points;
  for (TopExp_Explorer e(shape, TopAbs_VERTEX); e.More(); e.Next())
    points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(e.Current())));
  return points;
}

// The planes of a solid's planar faces, each with its outward normal: the
// solid lies behind them when they are faces of its hull.
std::vector<gp_Ax3> facePlanesOf(const TopoDS_Shape& shape) {
  std::vector<gp_Ax3> planes;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face& face = TopoDS::Face(e.Current());
    BRepAdaptor_Surface surface(face, false);
    if (surface.GetType() != GeomAbs_Plane) continue;
    gp_Ax3 plane = surface.Plane().Position();
    if (face.Orientation() == TopAbs_REVERSED) plane.ZReverse();
    if (!plane.Direct()) plane = gp_Ax3(plane.Location(), plane.Direction());
    planes.push_back(plane);
  }
  return planes;
}

// Whether every face of shape lies within [low, high] along the plane's
// normal: a face's loose box (cheap) settles most; only a face whose loose
// box reaches past the bounds is measured from its exact geometry.
bool within(const TopoDS_Shape& shape, const gp_Ax3& plane, double low, double high) {
  gp_Trsf toPlane;
  toPlane.SetTransformation(plane);
  const TopoDS_Shape moved = shape.Moved(TopLoc_Location(toPlane));
  for (TopExp_Explorer e(moved, TopAbs_FACE); e.More(); e.Next()) {
    double x0, y0, z0, x1, y1, z1;
    Bnd_Box loose;
    BRepBndLib::Add(e.Current(), loose, false);
    loose.Get(x0, y0, z0, x1, y1, z1);
    if (z0 >= low && z1 <= high) continue;
    Bnd_Box exact;
    BRepBndLib::AddOptimal(e.Current(), exact, false, false);
    exact.Get(x0, y0, z0, x1, y1, z1);
    if (z0 < low || z1 > high) return false;
  }
  return true;
}

// True when one of the solids' face planes has the one solid behind it and
// the other in front (both may touch the plane): their insides cannot
// meet. The vertices sort the planes out cheaply; the faces' extents decide.
bool separatedByAFacePlane(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  const double tol = contactTolerance(a, b);
  const std::vector<gp_Pnt> pointsA = verticesOf(a), pointsB = verticesOf(b);
  auto heights = [](const std::vector<gp_Pnt>& points, const gp_Ax3& plane, double& low,
                    double& high) {
    low = 1e300;
    high = -1e300;
    const gp_Vec n(plane.Direction());
    for (const gp_Pnt& p : points) {
      const double h = gp_Vec(plane.Location(), p).Dot(n);
      low = std::min(low, h);
      high = std::max(high, h);
    }
  };
  int exactTries = 4;  // beyond them the general fuse is cheaper
  for (int side = 0; side < 2; ++side) {
    const TopoDS_Shape& behind = side == 0 ? a : b;
    const TopoDS_Shape& front = side == 0 ? b : a;
    const std::vector<gp_Pnt>& pointsBehind = side == 0 ? pointsA : pointsB;
    const std::vector<gp_Pnt>& pointsFront = side == 0 ? pointsB : pointsA;
    for (const gp_Ax3& plane : facePlanesOf(behind)) {
      double lowBehind, highBehind, lowFront, highFront;
      heights(pointsBehind, plane, lowBehind, highBehind);
      heights(pointsFront, plane, lowFront, highFront);
      if (highBehind > tol || lowFront < -tol) continue;
      if (within(behind, plane, -1e300, tol) && within(front, plane, -tol, 1e300)) return true;
      if (--exactTries == 0) return false;
    }
  }
  return false;
}

// True when the solids' insides cannot meet: their boxes are apart, or a
// face plane of one parts them.
bool apart(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  Bnd_Box boxA, boxB;
  BRepBndLib::Add(a, boxA, false);
  BRepBndLib::Add(b, boxB, false);
  return boxA.IsOut(boxB) || separatedByAFacePlane(a, b);
}

// Whether the union holds the volume of both. Within the least slack
// allowed the faces that differ tell; beyond it the whole volumes decide.
bool holdsBoth(const TopoDS_Shape& united, const TopoDS_Shape& a, const TopoDS_Shape& b) {
  constexpr double kRelativeSlack = 1e-6;
  if (std::abs(nbemu::volumeChange(united, {&a, &b})) <= kRelativeSlack) return true;
  const double expected = nbemu::volumeOf(a) + nbemu::volumeOf(b);
  const double slack = kRelativeSlack * std::max(1.0, std::abs(expected));
  return std::abs(nbemu::volumeOf(united) - expected) <= slack;
}

// Solids whose insides cannot meet (they only touch, or lie apart) are
// united by the kernel's gluing option: exact there and far cheaper than a
// general fuse. Gluing does not intersect faces, so on solids that overlap
// it is not sound; they go to the general fuse at once. A glued result is
// taken when it is valid and holds the volume of both; else the general
// fuse unites them after all.
bool unite(const TopoDS_Shape& a, const TopoDS_Shape& b, TopoDS_Shape& result) {
  try {
    if (apart(a, b)) {
      TopoDS_Shape glued = fused(a, b, /*glue=*/true);
      if (!glued.IsNull() && holdsBoth(glued, a, b)) {
        result = glued;
        return true;
      }
    }
  } catch (const Standard_Failure&) {
    // the general fuse below decides
  }
  result = fused(a, b, /*glue=*/false);
  return !result.IsNull();
}

// Runs op on one argument and its tools with the kernel's oriented-box
// option; result is the solids it leaves (null: none).
bool runWithTools(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& argument,
                  const TopTools_ListOfShape& tools, TopoDS_Shape& result) {
  TopTools_ListOfShape arguments;
  arguments.Append(argument);
  op.SetArguments(arguments);
  op.SetTools(tools);
  nbemu::setBooleanOptions(op);
  op.Build();
  if (!op.IsDone() || op.HasErrors()) return false;
  result = nbemu::solidsOf(op.Shape());
  return true;
}

// The result of the operation; false when the kernel fails or would leave a
// broken solid.
bool runBoolean(AcDb::BoolOperType operation, const TopoDS_Shape& a, const TopoDS_Shape& b,
                TopoDS_Shape& result) {
  if (operation == AcDb::kBoolUnite) return unite(a, b, result);
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
  if (operation == AcDb::kBoolSubtract)
    op = std::make_unique<BRepAlgoAPI_Cut>();
  else
    op = std::make_unique<BRepAlgoAPI_Common>();
  TopTools_ListOfShape tools;
  tools.Append(b);
  if (!runWithTools(*op, a, tools, result)) return false;
  // Nothing left is a result (the commands report it); a broken solid is not.
  return result.IsNull() || nbemu::isValidChange(result, checkedFacesOf({&a, &b}));
}

}  // namespace

namespace nbemu {

bool combineAll(AcDb::BoolOperType operation, const TopoDS_Shape& first,
                const std::vector<TopoDS_Shape>& others, TopoDS_Shape& result) {
  result = first;
  if (others.empty()) return true;
  if (others.size() == 1) return runBoolean(operation, first, others.front(), result);
  CheckedFaces checked = checkedFacesOf({&first});
  for (const TopoDS_Shape& other : others) checked.addFacesOf(other);
  if (operation == AcDb::kBoolIntersect) {
    for (const TopoDS_Shape& other : others) {
      BRepAlgoAPI_Common common(result, other);
      if (!common.IsDone() || common.HasErrors()) return false;
      result = solidsOf(common.Shape());
      if (result.IsNull()) return true;  // nothing in common
    }
    return isValidChange(result, checked);
  }
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
  if (operation == AcDb::kBoolUnite)
    op = std::make_unique<BRepAlgoAPI_Fuse>();
  else
    op = std::make_unique<BRepAlgoAPI_Cut>();
  TopTools_ListOfShape tools;
  for (const TopoDS_Shape& other : others) tools.Append(other);
  if (!runWithTools(*op, first, tools, result)) return false;
  if (operation == AcDb::kBoolUnite && !result.IsNull()) result = solidsOf(unified(result));
  return result.IsNull() ? operation != AcDb::kBoolUnite : isValidChange(result, checked);
}

namespace modeler {

Acad::ErrorStatus combineSolids(AcDb::BoolOperType operation, AcDb3dSolid& first,
                                const std::vector<const AcDb3dSolid*>& others) {
  if (Acad::ErrorStatus es = first.isWriteEnabled() ? Acad::eOk : Acad::eNotOpenForWrite;
      es != Acad::eOk)
    return es;
  if (first.isNull()) return Acad::eInvalidInput;
  std::vector<TopoDS_Shape> shapes;
  for (const AcDb3dSolid* other : others) {
    if (!other || other == &first || other->isNull()) return Acad::eInvalidInput;
    shapes.push_back(nbemu::geometryOf(*other)->shape());
  }
  TopoDS_Shape result;
  try {
    if (!combineAll(operation, nbemu::geometryOf(first)->shape(), shapes, result))
      return Acad::eGeneralModelingFailure;
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
  nbemu::geometryOf(first)->setShape(result);
  return Acad::eOk;
}

}  // namespace modeler

}  // namespace nbemu

AcDb3dSolid::AcDb3dSolid() {
  nbemu::setGeometry(*this, new nbemu::Geometry);
}

bool AcDb3dSolid::isNull() const {
  return !nbemu::geometryOf(*this) || !nbemu::geometryOf(*this)->hasSolid();
}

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
    if (!runBoolean(operation, nbemu::geometryOf(*this)->shape(),
                    nbemu::geometryOf(*other)->shape(), result))
      return Acad::eGeneralModelingFailure;
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
  nbemu::geometryOf(*this)->setShape(result, *nbemu::geometryOf(*this), *nbemu::geometryOf(*other));
  nbemu::geometryOf(*other)->setShape(TopoDS_Shape());
  return Acad::eOk;
}
