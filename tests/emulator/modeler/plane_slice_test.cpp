// The plane slice on the faces the plane meets against the kernel's general
// splitter on the whole solid: the same solids on the same sides, with the
// same faces in the same order, valid; and no answer where it is not sound,
// so that the general splitter cuts instead.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "emulator/modeler/plane_slicer.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

constexpr double kWedgeAngle = 1.7453292519943296e-4;  // 0.01 degree

TopoDS_Shape box(const gp_Pnt& low, const gp_Pnt& high) {
  return BRepPrimAPI_MakeBox(low, high).Shape();
}

// A box of side 2 with a corner at the origin.
TopoDS_Shape cube() {
  return box({0, 0, 0}, {2, 2, 2});
}

TopoDS_Shape cut(const TopoDS_Shape& from, const std::vector<TopoDS_Shape>& tools) {
  TopTools_ListOfShape arguments, toolList;
  arguments.Append(from);
  for (const TopoDS_Shape& tool : tools) toolList.Append(tool);
  BRepAlgoAPI_Cut op;
  op.SetArguments(arguments);
  op.SetTools(toolList);
  op.Build();
  return op.Shape();
}

TopoDS_Shape firstSolid(const TopoDS_Shape& shape) {
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) return e.Current();
  return {};
}

// A 10 x 10 x 1 plate with a row of three holes through it along z at y 5.
TopoDS_Shape plateWithHoles() {
  std::vector<TopoDS_Shape> pins;
  for (int i = 0; i < 3; ++i)
    pins.push_back(
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2.5 + 2.5 * i, 5, -1), gp::DZ()), 0.5, 3).Shape());
  return firstSolid(cut(box({0, 0, 0}, {10, 10, 1}), pins));
}

// An L-bracket bent about the z axis (radius 2 inside, 3 outside, 10 high),
// faces on one surface merged as a union leaves them.
TopoDS_Shape bentPlate() {
  TopoDS_Shape outer = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 3, 10).Shape();
  TopoDS_Shape inner = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 2, 12).Shape();
  TopoDS_Shape bend =
      BRepAlgoAPI_Common(cut(outer, {inner}), box({0, 0, -1}, {10, 10, 11})).Shape();
  TopoDS_Shape plate =
      cut(box({2, -8, 0}, {3, 0, 10}),
          {BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, -4, 5), gp::DX()), 1, 3).Shape()});
  TopoDS_Shape other = box({-8, 2, 0}, {0, 3, 10});
  TopoDS_Shape bracket = BRepAlgoAPI_Fuse(BRepAlgoAPI_Fuse(bend, plate).Shape(), other).Shape();
  ShapeUpgrade_UnifySameDomain unify(bracket, true, true, false);
  unify.Build();
  return firstSolid(unify.Shape());
}

// A U: two legs along +y joined at y 0..2; a plane across y 5 meets both.
TopoDS_Shape uShape() {
  return firstSolid(cut(box({0, 0, 0}, {6, 8, 1}), {box({2, 2, -1}, {4, 9, 2})}));
}

TopoDS_Shape tube() {
  TopoDS_Shape outer = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 10, 20).Shape();
  TopoDS_Shape inner = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 9, 22).Shape();
  return firstSolid(cut(outer, {inner}));
}

TopoDS_Shape twoBoxes() {
  TopoDS_Compound both;
  BRep_Builder builder;
  builder.MakeCompound(both);
  builder.Add(both, cube());
  builder.Add(both, box({5, 0, 0}, {7, 2, 2}));
  return both;
}

gp_Pnt centreOf(const TopoDS_Shape& shape) {
  Bnd_Box bounds;
  BRepBndLib::Add(shape, bounds, false);
  double x0, y0, z0, x1, y1, z1;
  bounds.Get(x0, y0, z0, x1, y1, z1);
  return gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
}

double sizeOf(const TopoDS_Shape& shape) {
  Bnd_Box bounds;
  BRepBndLib::Add(shape, bounds, false);
  return std::sqrt(bounds.SquareExtent()) + 1.0;
}

// The general splitter's pieces with their sides (by each piece's centre of
// mass), as the slice took them before it had the local route.
std::vector<nbemu::PlaneSlicePiece> generalSlice(const TopoDS_Shape& shape, const gp_Pnt& origin,
                                                 const gp_Dir& normal) {
  const gp_Pnt centre = centreOf(shape);
  const double size = 2 * sizeOf(shape);
  const gp_Pnt foot =
      centre.Translated(gp_Vec(normal) * -gp_Vec(origin, centre).Dot(gp_Vec(normal)));
  TopTools_ListOfShape arguments, tools;
  arguments.Append(shape);
  tools.Append(BRepBuilderAPI_MakeFace(gp_Pln(foot, normal), -size, size, -size, size).Face());
  BRepAlgoAPI_Splitter splitter;
  splitter.SetArguments(arguments);
  splitter.SetTools(tools);
  splitter.Build();
  EXPECT_TRUE(splitter.IsDone());
  std::vector<nbemu::PlaneSlicePiece> pieces;
  for (TopExp_Explorer e(splitter.Shape(), TopAbs_SOLID); e.More(); e.Next()) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(e.Current(), props);
    pieces.push_back({e.Current(), gp_Vec(origin, props.CentreOfMass()).Dot(gp_Vec(normal)) > 0});
  }
  return pieces;
}

double volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

// Each face of a solid told by its area, centre and orientation.
std::vector<std::string> facesOf(const TopoDS_Shape& solid) {
  std::vector<std::string> faces;
  for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next()) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(e.Current(), props);
    const gp_Pnt c = props.CentreOfMass();
    char text[160];
    std::snprintf(text, sizeof text, "%.6f (%.5f %.5f %.5f) %d", props.Mass(), c.X(), c.Y(), c.Z(),
                  static_cast<int>(e.Current().Orientation()));
    faces.emplace_back(text);
  }
  return faces;
}

struct Case {
  const char* name;
  std::function<TopoDS_Shape()> shape;
  gp_Pnt origin;
  gp_Dir normal;
  bool local;             // the slice on the faces the plane meets answers
  bool atCentre = false;  // the plane through the solid's box centre instead of origin
};

class PlaneSliceTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlaneSliceTest, GivesTheGeneralSplittersSolidsOrNothing) {
  const Case& c = GetParam();
  const TopoDS_Shape shape = c.shape();
  ASSERT_FALSE(shape.IsNull());
  const gp_Pnt origin = c.atCentre ? centreOf(shape) : c.origin;
  ASSERT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  std::optional<std::vector<nbemu::PlaneSlicePiece>> local =
      nbemu::sliceByPlane(shape, origin, c.normal);
  ASSERT_EQ(local.has_value(), c.local);
  if (!local) return;
  const std::vector<nbemu::PlaneSlicePiece> general = generalSlice(shape, origin, c.normal);
  ASSERT_EQ(local->size(), general.size());
  for (std::size_t i = 0; i < general.size(); ++i) {
    SCOPED_TRACE("solid " + std::to_string(i));
    const nbemu::PlaneSlicePiece& mine = (*local)[i];
    EXPECT_EQ(mine.above, general[i].above);
    EXPECT_TRUE(BRepCheck_Analyzer(mine.solid).IsValid());
    const double expected = volume(general[i].solid);
    EXPECT_NEAR(volume(mine.solid), expected, 1e-7 * std::max(1.0, expected));
    EXPECT_EQ(facesOf(mine.solid), facesOf(general[i].solid));
  }
}

TEST(PlaneSlice, LeavesTheFacesClearOfThePlaneAsTheyWere) {
  // Across the middle hole of the row: the outer holes lie clear of it.
  const TopoDS_Shape plate = plateWithHoles();
  std::optional<std::vector<nbemu::PlaneSlicePiece>> pieces =
      nbemu::sliceByPlane(plate, gp_Pnt(5.2, 0, 0), gp::DX());
  ASSERT_TRUE(pieces);
  TopTools_MapOfShape after;
  for (const nbemu::PlaneSlicePiece& piece : *pieces)
    for (TopExp_Explorer e(piece.solid, TopAbs_FACE); e.More(); e.Next()) after.Add(e.Current());
  int kept = 0, cylinders = 0;
  for (TopExp_Explorer e(plate, TopAbs_FACE); e.More(); e.Next()) {
    if (BRepAdaptor_Surface(TopoDS::Face(e.Current())).GetType() != GeomAbs_Cylinder) continue;
    ++cylinders;
    if (after.Contains(e.Current())) ++kept;
  }
  EXPECT_EQ(cylinders, 3);
  EXPECT_EQ(kept, 2) << "the middle hole is split, the others are the plate's own faces";
}

// The seam cut's second slice: the half below the plane through the bend's
// axis and a point half way round it (its normal the axis across the way
// out to that point), cut again at that point turned a hundredth of a
// degree about the reversed axis.
TopoDS_Shape bentPlateHalf() {
  const double r = 3 / std::sqrt(2.0);
  const gp_Dir first = gp_Vec(gp::DZ()).Crossed(gp_Vec(gp_Pnt(0, 0, 0), gp_Pnt(r, r, 0)));
  std::optional<std::vector<nbemu::PlaneSlicePiece>> pieces =
      nbemu::sliceByPlane(bentPlate(), gp_Pnt(0, 0, 0), first);
  if (!pieces) return {};
  for (const nbemu::PlaneSlicePiece& piece : *pieces)
    if (!piece.above) return piece.solid;
  return {};
}

gp_Dir turnedBendNormal() {
  const double r = 3 / std::sqrt(2.0);
  const gp_Vec out = gp_Vec(gp_Pnt(0, 0, 0), gp_Pnt(r, r, 0))
                         .Rotated(gp_Ax1(gp_Pnt(0, 0, 0), -gp::DZ()), kWedgeAngle);
  return gp_Vec(gp::DZ()).Crossed(out);
}

const double kDiagonal = 1 / std::sqrt(2.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneSliceTest,
    ::testing::Values(
        Case{"BoxAcross", cube, {0.5, 0, 0}, gp::DX(), true},
        Case{"BoxAskew", cube, {1, 1, 1.2}, gp_Dir(0.3, 0.2, 1), true},
        Case{"PlateThroughItsHoles", plateWithHoles, {0, 0, 0.4}, gp::DZ(), true},
        Case{"PlateAcrossAHoleRow", plateWithHoles, {5.2, 0, 0}, gp::DX(), true},
        Case{"PlateAlongAHoleRowThroughItsSeams", plateWithHoles, {0, 5, 0}, gp::DY(), false},
        Case{"BentPlateThroughItsBend",
             bentPlate,
             {0, 0, 0},
             gp_Dir(-kDiagonal, kDiagonal, 0),
             true},
        Case{"BentPlateHalfAHundredthOfADegreeOn",
             bentPlateHalf,
             {0, 0, 0},
             turnedBendNormal(),
             true},
        Case{"TubeThroughItsAxis", tube, {0, 0, 0}, gp::DX(), true},
        Case{"UAcrossBothLegs", uShape, {0, 5, 0}, gp::DY(), true},
        Case{"TwoBoxesOneCrossed", twoBoxes, {6, 0, 0}, gp::DX(), true},
        Case{"PlaneMissingTheSolid", cube, {2.5, 0, 0}, gp::DX(), true},
        Case{"PlaneContainingAFace", cube, {2, 0, 0}, gp::DX(), false},
        Case{"PlaneTouchingAVertex", cube, {2, 2, 2}, gp_Dir(1, 1, 1), false},
        Case{"PlaneThroughAnEdge", cube, {0, 0, 0}, gp_Dir(1, -1, 0), false},
        Case{"SharedModel",
             [] { return sharedModelShape("motor-bracket-2mm.step"); },
             {0, 0, 0},
             gp_Dir(0.31, 0.17, 0.93),
             true,
             true}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace nbtest
