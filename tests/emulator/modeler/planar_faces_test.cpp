// What a planar face tells the short way is the kernel's to the last bit:
// the outer wire on every face of the shared models and of a plate with
// many holes, and on planar faces built loop by loop where the cheap boxes
// cannot tell it (holes that touch or cross the outer loop, curves other
// than lines and circles, loops with the same bounds, the outer loop listed
// last, a face moved and turned); the tight box on the same faces.
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <string>
#include <vector>

#include "emulator/modeler/face_data.h"
#include "emulator/modeler/outer_wire.h"
#include "emulator/modeler/planar_extents.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

void expectKernelExtents(const TopoDS_Face& face) {
  Bnd_Box want, got;
  BRepBndLib::AddOptimal(face, want, false, false);
  if (!nbemu::planarFaceExtents(face, got)) return;
  ASSERT_FALSE(want.IsVoid());
  ASSERT_FALSE(got.IsVoid());
  double w[6], g[6];
  want.Get(w[0], w[1], w[2], w[3], w[4], w[5]);
  got.Get(g[0], g[1], g[2], g[3], g[4], g[5]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g[i], w[i]) << i;
  EXPECT_EQ(got.GetGap(), want.GetGap());
}

// Every face's outer wire, asked alone and through the face's data, and a
// planar face's box.
int expectKernelOuterWires(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  int withHoles = 0;
  for (int f = 1; f <= faces.Extent(); ++f) {
    const TopoDS_Face& face = TopoDS::Face(faces(f));
    SCOPED_TRACE("face " + std::to_string(f));
    const TopoDS_Wire want = BRepTools::OuterWire(face);
    EXPECT_TRUE(nbemu::outerWireOf(face).IsEqual(want));
    EXPECT_TRUE(nbemu::FaceData(face).outerWire().IsEqual(want));
    expectKernelExtents(face);
    int wires = 0;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) ++wires;
    if (wires > 1) ++withHoles;
  }
  return withHoles;
}

TEST(PlanarFace, OuterWireAndBoxAreTheKernelsOnTheSharedModelsAndAPlate) {
  int withHoles = 0;
  for (const char* model :
       {"countersunk-plate-6mm.step", "feature-block-inch.step", "motor-bracket-2mm.step",
        "nist-ctc01-machined.step", "nist-ctc03-sheet-0p075in.step", "small-cover-1mm.step",
        "support-bracket-1p2mm.step", "turned-adapter-chamfers.step",
        "wheel-support-bracket-2mm.step"}) {
    SCOPED_TRACE(model);
    const TopoDS_Shape shape = sharedModelShape(model);
    ASSERT_FALSE(shape.IsNull());
    withHoles += expectKernelOuterWires(shape);
  }
  EXPECT_GT(withHoles, 20);
  SCOPED_TRACE("plate");
  EXPECT_EQ(expectKernelOuterWires(plateWithHoles(8, 12)), 2);
}

TopoDS_Wire rectangle(double x0, double y0, double x1, double y1) {
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(x0, y0, 0), gp_Pnt(x1, y0, 0), gp_Pnt(x1, y1, 0),
                                     gp_Pnt(x0, y1, 0), true);
  return polygon.Wire();
}

TopoDS_Wire circle(double x, double y, double r) {
  return BRepBuilderAPI_MakeWire(
             BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(x, y, 0), gp::DZ()), r)).Edge())
      .Wire();
}

// A closed spline loop through four points around (x, y).
TopoDS_Wire splineLoop(double x, double y, double r) {
  TColgp_Array1OfPnt points(1, 5);
  points(1) = gp_Pnt(x - r, y, 0);
  points(2) = gp_Pnt(x, y - r, 0);
  points(3) = gp_Pnt(x + r, y, 0);
  points(4) = gp_Pnt(x, y + r, 0);
  points(5) = points(1);
  Handle(Geom_BSplineCurve) curve = GeomAPI_PointsToBSpline(points).Curve();
  return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(curve).Edge()).Wire();
}

// A face on the plane z = 0 with the loops in the order given: each one
// after the first is a hole unless reversed already.
TopoDS_Face faceOfLoops(const std::vector<TopoDS_Wire>& loops) {
  TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), rectangle(0, 0, 1, 1)).Face();
  face = TopoDS::Face(face.EmptyCopied());
  BRep_Builder builder;
  TopTools_ListOfShape edges;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    builder.Add(face, i == 0 ? loops[i] : TopoDS::Wire(loops[i].Reversed()));
    for (TopExp_Explorer e(loops[i], TopAbs_EDGE); e.More(); e.Next()) edges.Append(e.Current());
  }
  BRepLib::BuildPCurveForEdgesOnPlane(edges, face);
  return face;
}

TEST(PlanarFace, OuterWireAndBoxAreTheKernelsOnLoopsTheBoxesCannotTell) {
  const TopoDS_Wire outer = rectangle(0, 0, 40, 20);
  struct Case {
    const char* what;
    std::vector<TopoDS_Wire> loops;
  } cases[] = {
      {"holes well inside", {outer, circle(10, 10, 3), circle(30, 10, 3)}},
      {"the outer loop last", {circle(10, 10, 3), circle(30, 10, 3), outer}},
      {"the outer loop between", {circle(10, 10, 3), outer, circle(30, 10, 3)}},
      {"a hole touching the outer loop", {outer, circle(10, 10, 3), circle(37, 10, 3)}},
      {"a hole crossing the outer loop", {outer, circle(39, 10, 3), circle(10, 10, 3)}},
      {"a spline hole", {outer, splineLoop(10, 10, 3), circle(30, 10, 3)}},
      {"a spline outer loop", {splineLoop(10, 10, 9), circle(10, 10, 3)}},
      {"two loops with the same bounds", {outer, rectangle(0, 0, 40, 20), circle(20, 10, 3)}},
      {"a square hole", {outer, rectangle(5, 5, 15, 15), circle(30, 10, 3)}},
  };
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 1)), 0.7);
  gp_Trsf move;
  move.SetTranslation(gp_Vec(5, -7, 11));
  const TopLoc_Location located(move * turn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TopoDS_Face face = faceOfLoops(c.loops);
    for (const TopoDS_Face& f :
         {face, TopoDS::Face(face.Moved(located)), TopoDS::Face(face.Reversed())}) {
      const TopoDS_Wire want = BRepTools::OuterWire(f);
      EXPECT_TRUE(nbemu::outerWireOf(f).IsEqual(want));
      expectKernelExtents(f);
    }
  }
}

}  // namespace
}  // namespace nbtest
