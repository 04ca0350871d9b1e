// A face with many holes checked by its wires must be refused where the
// kernel's whole check of the face refuses it, and passed where it passes:
// holes turned, missing, doubled, crossing, nested, outside or open, on a
// face moved or turned over; and Booleans that make such faces.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Circle.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>

#include <functional>
#include <string>
#include <vector>

#include "emulator/db/entities/solid_shape.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/ge/geplane.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

constexpr int kHoles = 10;

// A 2 mm plate, kHoles holes of radius 1 along y = 10 and the pins that cut
// them (more at extra, e.g. one overlapping another).
std::vector<TopoDS_Shape> pins(const std::vector<gp_Pnt>& extra = {}) {
  std::vector<gp_Pnt> centres;
  for (int i = 0; i < kHoles; ++i) centres.emplace_back(5.0 + 5.0 * i, 10, -1);
  centres.insert(centres.end(), extra.begin(), extra.end());
  std::vector<TopoDS_Shape> shapes;
  for (const gp_Pnt& c : centres)
    shapes.push_back(BRepPrimAPI_MakeCylinder(gp_Ax2(c, gp::DZ()), 1, 4).Shape());
  return shapes;
}

TopoDS_Shape plate() {
  return BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(55, 20, 2)).Shape();
}

TopoDS_Shape drilled() {
  BRepAlgoAPI_Cut cut;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(plate());
  for (const TopoDS_Shape& pin : pins()) tools.Append(pin);
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.Build();
  return nbemu::solidsOf(cut.Shape());
}

Bnd_Box boxOf(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape, box, false, false);
  return box;
}

// The top face of a drilled plate (z = 2), as the plate holds it.
TopoDS_Face topFaceOf(const TopoDS_Shape& shape) {
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
    int wires = 0;
    for (TopoDS_Iterator it(e.Current()); it.More(); it.Next()) ++wires;
    if (wires > 1 && boxOf(e.Current()).CornerMin().Z() > 1) return TopoDS::Face(e.Current());
  }
  return {};
}

gp_Pnt centreOf(const TopoDS_Shape& shape) {
  const Bnd_Box box = boxOf(shape);
  return gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
}

// The face's wires, as the face places them; the outer one first.
std::vector<TopoDS_Shape> wiresOf(const TopoDS_Face& face) {
  std::vector<TopoDS_Shape> wires;
  const TopoDS_Wire outer = BRepTools::OuterWire(face);
  wires.push_back(outer);
  for (TopoDS_Iterator it(face); it.More(); it.Next())
    if (!it.Value().IsSame(outer)) wires.push_back(it.Value());
  return wires;
}

// A face on face's surface, placed and turned as it is, bounded by wires.
TopoDS_Face faceWith(const TopoDS_Face& face, const std::vector<TopoDS_Shape>& wires) {
  TopoDS_Face made = TopoDS::Face(face.EmptyCopied());
  BRep_Builder builder;
  for (const TopoDS_Shape& wire : wires) builder.Add(made, wire);
  return made;
}

TopoDS_Shape moved(const TopoDS_Shape& shape, const gp_Vec& by) {
  gp_Trsf t;
  t.SetTranslation(by);
  return shape.Moved(TopLoc_Location(t));
}

// A copy of wire scaled about point, with geometry of its own.
TopoDS_Shape scaled(const TopoDS_Shape& wire, const gp_Pnt& about, double factor) {
  gp_Trsf t;
  t.SetScale(about, factor);
  return BRepBuilderAPI_Transform(wire, t, /*copy=*/true).Shape();
}

// The check by wires, with the analyzer over the wires' own faces.
bool passesByWires(const TopoDS_Face& face) {
  EXPECT_TRUE(nbemu::HoledFaceCheck::appliesTo(face));
  const nbemu::HoledFaceCheck check(face);
  TopoDS_Compound faces;
  BRep_Builder builder;
  builder.MakeCompound(faces);
  for (const TopoDS_Face& alone : check.wireFaces()) builder.Add(faces, alone);
  return check.passes(BRepCheck_Analyzer(faces));
}

struct Case {
  std::string what;
  bool valid;
  // The wires of the new face, from the holed face's (outer first).
  std::function<std::vector<TopoDS_Shape>(std::vector<TopoDS_Shape>)> wires;
};

TEST(HoledFaceCheck, RefusesWhatTheKernelRefusesInAFaceWithManyHoles) {
  const TopoDS_Face face = topFaceOf(drilled());
  ASSERT_FALSE(face.IsNull());
  // An arc on the face's plane: a wire that does not close.
  const TopoDS_Shape open =
      BRepBuilderAPI_MakeWire(
          BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(30, 4, 2), gp::DZ()), 1), 0, M_PI))
          .Wire();
  // A circle whose one vertex lies half a millimetre off its ends.
  TopoDS_Shape offVertex;
  {
    BRep_Builder b;
    TopoDS_Edge edge;
    b.MakeEdge(edge, new Geom_Circle(gp_Ax2(gp_Pnt(30, 4, 2), gp::DZ()), 1), 1e-7);
    TopoDS_Vertex v;
    b.MakeVertex(v, gp_Pnt(31.5, 4, 2), 1e-7);
    b.Add(edge, v.Oriented(TopAbs_FORWARD));
    b.Add(edge, v.Oriented(TopAbs_REVERSED));
    b.Range(edge, 0, 2 * M_PI);
    offVertex = BRepBuilderAPI_MakeWire(edge).Wire().Reversed();
  }
  const Case cases[] = {
      {"the wires as the cut left them", true, [](auto w) { return w; }},
      {"a hole turned like a boundary", false,
       [](auto w) {
         w[3].Reverse();
         return w;
       }},
      {"the boundary turned like a hole", false,
       [](auto w) {
         w[0].Reverse();
         return w;
       }},
      {"no boundary", false,
       [](auto w) {
         w.erase(w.begin());
         return w;
       }},
      {"a hole twice", false,
       [](auto w) {
         w.push_back(w[4]);
         return w;
       }},
      {"a hole outside the boundary", false,
       [](auto w) {
         w.push_back(moved(w[1], gp_Vec(0, 30, 0)));
         return w;
       }},
      {"a hole crossing another", false,
       [](auto w) {
         w.push_back(moved(w[2], gp_Vec(0, 1.5, 0)));
         return w;
       }},
      {"a hole crossing the boundary", false,
       [](auto w) {
         w.push_back(moved(w[5], gp_Vec(0, -10, 0)));
         return w;
       }},
      {"a hole inside a hole", false,
       [](auto w) {
         w.push_back(scaled(w[6], centreOf(w[6]), 0.5));
         return w;
       }},
      {"a hole that does not close", false,
       [&](auto w) {
         w.push_back(open);
         return w;
       }},
      {"a hole whose edge ends away from its vertex", false,
       [&](auto w) {
         w.push_back(offVertex);
         return w;
       }},
      {"one more hole, apart from the others", true,
       [](auto w) {
         w.push_back(moved(w[1], gp_Vec(0, 5, 0)));
         return w;
       }},
  };
  for (const Case& c : cases) {
    for (const TopoDS_Face& base :
         {face, TopoDS::Face(face.Reversed()), TopoDS::Face(moved(face, gp_Vec(3, -2, 7)))}) {
      const TopoDS_Face made = faceWith(base, c.wires(wiresOf(base)));
      ASSERT_EQ(BRepCheck_Analyzer(made).IsValid(), c.valid) << c.what;
      EXPECT_EQ(passesByWires(made), c.valid) << c.what;
    }
  }
}

// Booleans whose results have faces with many holes of their own: what the
// command gets is what the kernel's whole check says.
TEST(HoledFaceCheck, BooleansMakingFacesWithManyHolesAgreeWithTheKernel) {
  struct Row {
    const char* what;
    AcDb::BoolOperType operation;
    std::vector<gp_Pnt> extraPins;
    gp_Vec plateMoved;
  };
  const Row rows[] = {
      {"ten pins subtracted", AcDb::kBoolSubtract, {}, {}},
      {"eleven pins subtracted, two of them overlapping", AcDb::kBoolSubtract, {{6, 10, -1}}, {}},
      {"ten pins subtracted from a plate moved", AcDb::kBoolSubtract, {}, {0.5, 0.5, 0.5}},
      {"ten pins united", AcDb::kBoolUnite, {}, {}},
  };
  for (const Row& row : rows) {
    const TopoDS_Shape target = moved(plate(), row.plateMoved);
    TopoDS_Shape result;
    ASSERT_TRUE(nbemu::combineAll(row.operation, target, pins(row.extraPins), result)) << row.what;
    EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid()) << row.what;
    int holed = 0;
    for (TopExp_Explorer e(result, TopAbs_FACE); e.More(); e.Next())
      holed += nbemu::HoledFaceCheck::appliesTo(TopoDS::Face(e.Current())) ? 1 : 0;
    EXPECT_EQ(holed, 2) << row.what;
  }
}

// A slice through the plate's thickness makes two faces with all its holes:
// both halves are the kernel's valid solids, of half the plate each.
TEST_F(ModelerTest, ASliceThroughAPlateWithManyHolesKeepsBothHalves) {
  std::unique_ptr<AcDb3dSolid> solid(AcDb3dSolid::cast(nbemu::entityForShape(drilled())));
  ASSERT_TRUE(solid);
  const double volume = nbemu::volumeOf(nbemu::geometryOf(*solid)->shape());
  AcDb3dSolid* negative = nullptr;
  ASSERT_EQ(solid->getSlice(AcGePlane({0, 0, 1}, {0, 0, 1}), true, negative), Acad::eOk);
  std::unique_ptr<AcDb3dSolid> other(negative);
  ASSERT_TRUE(other);
  for (const AcDb3dSolid* half : {solid.get(), other.get()}) {
    const TopoDS_Shape& shape = nbemu::geometryOf(*half)->shape();
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    EXPECT_NEAR(nbemu::volumeOf(shape), volume / 2, 1e-6 * volume);
  }
}

}  // namespace
}  // namespace nbtest
