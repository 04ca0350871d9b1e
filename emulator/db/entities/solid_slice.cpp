// AcDb3dSolid::getSlice: split by a plane face big enough to cross the whole
// solid; each piece goes to the side it lies on (a piece lies wholly on one
// side). The slice on the faces the plane meets (plane_slicer.h) comes
// first; where it has no answer, or its result fails the check, the kernel's
// general splitter cuts the whole solid. Both sides must pass the
// kernel's validity check, else the solid stays as it was and the slice
// fails. A face the solid had before is not checked again.
//
// A plane through the seam of a closed surface (the line where a full
// cylinder's surface meets itself) leaves each piece with that seam edge as
// a real boundary, yet the edge keeps both its curves on the surface and
// would still pass for a seam. Such pieces get their own copy of the edge
// with the one curve their face uses.
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <optional>
#include <vector>

#include "emulator/db/entities/solid_shape.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/boolean_options.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "emulator/modeler/plane_slicer.h"
#include "host/dbbrep.h"

namespace {

// Edges that face bounds on one side only although they carry both curves
// of a closed surface: in the face's own orientation.
std::vector<TopoDS_Edge> staleSeamsOf(const TopoDS_Face& face) {
  std::vector<TopoDS_Edge> stale;
  TopTools_IndexedDataMapOfShapeListOfShape uses;
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
    if (!BRep_Tool::IsClosed(edge, face)) continue;
    TopTools_ListOfShape* list = uses.ChangeSeek(edge);
    if (!list) list = &uses.ChangeFromIndex(uses.Add(edge, TopTools_ListOfShape()));
    list->Append(edge);
  }
  for (int i = 1; i <= uses.Extent(); ++i)
    if (uses(i).Extent() == 1) stale.push_back(TopoDS::Edge(uses(i).First()));
  return stale;
}

// A face the solid had before keeps its edges as they were: only the others
// can have a seam the slice made stale.
bool hasStaleSeams(const TopoDS_Shape& solid, const nbemu::CheckedFaces& checked) {
  for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next())
    if (!checked.contains(f.Current()) && !staleSeamsOf(TopoDS::Face(f.Current())).empty())
      return true;
  return false;
}

// The piece with a seam edge it bounds on one side only made a plain edge.
// Faces of the copy that were checked before and keep their edges as they
// were stay checked.
TopoDS_Shape withoutStaleSeams(const TopoDS_Shape& piece, nbemu::CheckedFaces& checked) {
  if (!hasStaleSeams(piece, checked)) return piece;
  BRepBuilderAPI_Copy copier(piece);  // edges of its own
  TopoDS_Shape copy = copier.Shape();
  BRep_Builder builder;
  TopTools_MapOfShape stale;
  for (TopExp_Explorer f(copy, TopAbs_FACE); f.More(); f.Next()) {
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    for (const TopoDS_Edge& edge : staleSeamsOf(face)) {
      stale.Add(edge);
      double first = 0, last = 0;
      Handle(Geom2d_Curve) used = BRep_Tool::CurveOnSurface(edge, face, first, last);
      if (used.IsNull()) continue;
      builder.UpdateEdge(edge, used, face, BRep_Tool::Tolerance(edge));
      builder.Range(edge, face, first, last);
    }
  }
  try {
    for (TopExp_Explorer f(piece, TopAbs_FACE); f.More(); f.Next()) {
      if (!checked.contains(f.Current())) continue;
      const TopoDS_Shape& face = copier.ModifiedShape(f.Current());
      bool kept = true;
      for (TopExp_Explorer e(face, TopAbs_EDGE); e.More() && kept; e.Next())
        kept = !stale.Contains(e.Current());
      if (kept) checked.add(face);
    }
  } catch (const Standard_Failure&) {
    // a face the copy cannot name is checked as a new one
  }
  return copy;
}

// Whether the piece lies on the side of the plane its normal points to. Its
// vertex farthest from the plane tells, when it lies clear of the plane (a
// piece lies wholly on one side); when none does, its centre of mass.
bool liesAbove(const TopoDS_Shape& piece, const gp_Pnt& origin, const gp_Dir& normal) {
  double farthest = 0, clearance = 0;
  for (TopExp_Explorer e(piece, TopAbs_VERTEX); e.More(); e.Next()) {
    const TopoDS_Vertex& vertex = TopoDS::Vertex(e.Current());
    const double height = gp_Vec(origin, BRep_Tool::Pnt(vertex)).Dot(gp_Vec(normal));
    if (std::abs(height) <= std::abs(farthest)) continue;
    farthest = height;
    clearance = 2 * BRep_Tool::Tolerance(vertex);
  }
  if (std::abs(farthest) > clearance) return farthest >= 0;
  GProp_GProps props;
  BRepGProp::VolumeProperties(piece, props);
  return gp_Vec(origin, props.CentreOfMass()).Dot(gp_Vec(normal)) >= 0;
}

// The solids the kernel's general splitter cuts from shape, each with its
// side; false when the kernel fails.
bool splitWhole(const TopoDS_Shape& shape, const gp_Pnt& origin, const gp_Dir& normal,
                const Bnd_Box& box, std::vector<nbemu::PlaneSlicePiece>& pieces) {
  const double size = std::sqrt(box.SquareExtent()) + 1.0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const gp_Pnt centre((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
  // The cutting face is centred on the box centre's foot on the plane.
  const double height = gp_Vec(origin, centre).Dot(gp_Vec(normal));
  const gp_Pnt foot = centre.Translated(gp_Vec(normal) * -height);
  const TopoDS_Face cutter =
      BRepBuilderAPI_MakeFace(gp_Pln(foot, normal), -size, size, -size, size).Face();

  BRepAlgoAPI_Splitter splitter;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(shape);
  tools.Append(cutter);
  splitter.SetArguments(arguments);
  splitter.SetTools(tools);
  nbemu::setBooleanOptions(splitter);
  splitter.Build();
  if (!splitter.IsDone() || splitter.HasErrors()) return false;
  for (TopExp_Explorer e(splitter.Shape(), TopAbs_SOLID); e.More(); e.Next())
    pieces.push_back({e.Current(), liesAbove(e.Current(), origin, normal)});
  return true;
}

bool onBothSides(const std::vector<nbemu::PlaneSlicePiece>& pieces) {
  bool above = false, below = false;
  for (const nbemu::PlaneSlicePiece& piece : pieces) (piece.above ? above : below) = true;
  return above && below;
}

// The two sides of the slice of shape into pieces, each checked: eOk with
// both set, eOk with neither when all lies on one side, or a failure when
// what the kernel made does not pass its check.
Acad::ErrorStatus sidesOf(const TopoDS_Shape& shape,
                          const std::vector<nbemu::PlaneSlicePiece>& pieces, TopoDS_Shape& kept,
                          TopoDS_Shape& other) {
  nbemu::CheckedFaces checked;
  checked.addFacesOf(shape);
  BRep_Builder builder;
  TopoDS_Compound positive, negative;
  builder.MakeCompound(positive);
  builder.MakeCompound(negative);
  int positives = 0, negatives = 0;
  for (const nbemu::PlaneSlicePiece& piece : pieces) {
    builder.Add(piece.above ? positive : negative, withoutStaleSeams(piece.solid, checked));
    ++(piece.above ? positives : negatives);
  }
  if (positives == 0 || negatives == 0) {
    // All on one side: the plane passes the solid by, unless the kernel
    // could not cut what it was given.
    const TopoDS_Shape all = nbemu::solidsOf(positives ? positive : negative);
    return nbemu::isValidChange(all, checked) ? Acad::eOk : Acad::eGeneralModelingFailure;
  }
  kept = nbemu::solidsOf(positive);
  other = nbemu::solidsOf(negative);
  if (!nbemu::isValidChange(kept, checked) || !nbemu::isValidChange(other, checked)) {
    kept.Nullify();
    other.Nullify();
    return Acad::eGeneralModelingFailure;
  }
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDb3dSolid::getSlice(const AcGePlane& plane, bool getNegHalfToo,
                                        AcDb3dSolid*& negHalfSolid) {
  negHalfSolid = nullptr;
  if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  if (plane.normal().isZeroLength() || isNull()) return Acad::eInvalidInput;
  const TopoDS_Shape& shape = nbemu::geometryOf(*this)->shape();
  try {
    const gp_Pnt origin = nbemu::occt::toGp(plane.pointOnPlane());
    const gp_Dir normal(nbemu::occt::toGp(plane.normal()));
    // The slice on the faces the plane meets when it is sound, cuts, and
    // passes the check; else the general splitter's.
    const std::optional<std::vector<nbemu::PlaneSlicePiece>> local =
        nbemu::sliceByPlane(shape, origin, normal);
    const bool cutLocally = local && onBothSides(*local);
    TopoDS_Shape kept, other;
    Acad::ErrorStatus es = Acad::eGeneralModelingFailure;
    if (cutLocally) es = sidesOf(shape, *local, kept, other);
    if (es != Acad::eOk) {
      Bnd_Box box;
      BRepBndLib::Add(shape, box, false);
      double x0, y0, z0, x1, y1, z1;
      box.Get(x0, y0, z0, x1, y1, z1);
      const gp_Pnt centre((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
      if (std::abs(gp_Vec(origin, centre).Dot(gp_Vec(normal))) >
          std::sqrt(box.SquareExtent()) + 1.0)
        return Acad::eOk;  // the plane misses the solid
      if (local && !cutLocally) return sidesOf(shape, *local, kept, other);  // all on one side
      std::vector<nbemu::PlaneSlicePiece> pieces;
      if (!splitWhole(shape, origin, normal, box, pieces)) return Acad::eGeneralModelingFailure;
      es = sidesOf(shape, pieces, kept, other);
    }
    if (es != Acad::eOk || kept.IsNull()) return es;
    nbemu::geometryOf(*this)->setShape(kept);
    if (getNegHalfToo) {
      negHalfSolid = new AcDb3dSolid();
      nbemu::geometryOf(*negHalfSolid)->setShape(other, *nbemu::geometryOf(*this));
    }
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
  return Acad::eOk;
}
