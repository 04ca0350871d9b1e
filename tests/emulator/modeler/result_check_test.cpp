// The check a Boolean's or a slice's result passes, worked out on the faces
// it does not share with its sources: it must refuse what the kernel's whole
// check refuses wherever the fault lies outside those shared faces (a new
// face, the shell, the solid), and the volume it reports changed must be the
// change of the whole volume.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>

#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "emulator/db/entities/solid_shape.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

TopoDS_Shape box() {
  return BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 10)).Shape();
}

// The box's solid rebuilt with change applied to its faces in order (it
// may add the face as it is, changed, or not at all).
TopoDS_Shape rebuilt(const TopoDS_Shape& solid,
                     const std::function<void(int, const TopoDS_Face&, TopoDS_Shell&)>& change) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  int index = 0;
  for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next())
    change(index++, TopoDS::Face(e.Current()), shell);
  shell.Closed(true);
  TopoDS_Solid result;
  builder.MakeSolid(result);
  builder.Add(result, shell);
  return result;
}

// A face of its own with the same surface and its wire turned the wrong way.
TopoDS_Face withWireReversed(const TopoDS_Face& face) {
  TopoDS_Face copy = TopoDS::Face(face.EmptyCopied());
  BRep_Builder builder;
  for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
    builder.Add(copy, w.Current().Reversed());
  return copy;
}

struct Case {
  std::string what;
  bool valid;
  std::function<void(int, const TopoDS_Face&, TopoDS_Shell&)> change;
};

TEST(ResultCheck, RefusesWhatTheWholeCheckRefusesOutsideTheSharedFaces) {
  BRep_Builder builder;
  const Case cases[] = {
      {"the faces as they were", true,
       [&](int, const TopoDS_Face& f, TopoDS_Shell& s) { builder.Add(s, f); }},
      {"a face missing: the shell is open", false,
       [&](int i, const TopoDS_Face& f, TopoDS_Shell& s) {
         if (i != 2) builder.Add(s, f);
       }},
      {"a shared face turned over: the shell is not oriented", false,
       [&](int i, const TopoDS_Face& f, TopoDS_Shell& s) {
         builder.Add(s, i == 2 ? f.Reversed() : TopoDS_Shape(f));
       }},
      {"a new face whose wire runs the wrong way", false,
       [&](int i, const TopoDS_Face& f, TopoDS_Shell& s) {
         builder.Add(s, i == 2 ? withWireReversed(f) : TopoDS_Shape(f));
       }},
  };
  const TopoDS_Shape source = box();
  nbemu::CheckedFaces checked;
  checked.addFacesOf(source);
  for (const Case& c : cases) {
    const TopoDS_Shape result = rebuilt(source, c.change);
    ASSERT_EQ(BRepCheck_Analyzer(result).IsValid(), c.valid) << c.what;
    EXPECT_EQ(nbemu::isValidChange(result, checked), c.valid) << c.what;
  }
  EXPECT_FALSE(nbemu::isValidChange(TopoDS_Shape(), checked)) << "no result";
}

TEST(ResultCheck, AgreesWithTheWholeCheckOnBooleansOfASolidWithManyHoles) {
  // A plate with holes, cut again away from them and united with a block:
  // the holed faces stay as they were and need no check of their own.
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(40, 20, 2)).Shape();
  for (int i = 0; i < 12; ++i) {
    const gp_Pnt base(3.0 + 3.0 * i, 10, -1);
    plate = BRepAlgoAPI_Cut(plate, BRepPrimAPI_MakeCylinder(gp_Ax2(base, gp::DZ()), 1, 4).Shape())
                .Shape();
  }
  const TopoDS_Shape notch = BRepPrimAPI_MakeBox(gp_Pnt(38, 0, -1), gp_Pnt(41, 3, 3)).Shape();
  const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 20, 0), gp_Pnt(5, 25, 2)).Shape();
  for (const auto& [what, result, tool] :
       {std::tuple{"cut", BRepAlgoAPI_Cut(plate, notch).Shape(), notch},
        std::tuple{"fuse", BRepAlgoAPI_Fuse(plate, block).Shape(), block}}) {
    nbemu::CheckedFaces checked;
    checked.addFacesOf(plate);
    checked.addFacesOf(tool);
    const TopoDS_Shape solids = nbemu::solidsOf(result);
    EXPECT_TRUE(BRepCheck_Analyzer(solids).IsValid()) << what;
    EXPECT_TRUE(nbemu::isValidChange(solids, checked)) << what;
    EXPECT_NEAR(nbemu::volumeChange(solids, {&plate, &tool}),
                nbemu::volumeOf(solids) - nbemu::volumeOf(plate) - nbemu::volumeOf(tool), 1e-6)
        << what;
  }
}

TEST(ResultCheck, TellsShellOrientationAsTheKernelDoes) {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(20, 10, 2)).Shape();
  for (int i = 0; i < 4; ++i)
    plate =
        BRepAlgoAPI_Cut(
            plate,
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(3.0 + 4.0 * i, 5, -1), gp::DZ()), 1, 4).Shape())
            .Shape();
  BRep_Builder builder;
  const TopoDS_Shape turned = rebuilt(box(), [&](int i, const TopoDS_Face& f, TopoDS_Shell& s) {
    builder.Add(s, i == 4 ? f.Reversed() : TopoDS_Shape(f));
  });
  const std::pair<const char*, TopoDS_Shape> shapes[] = {
      {"a box", box()},
      {"a cylinder (a seam its face uses twice)",
       BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 2, 5).Shape()},
      {"a plate with holes", nbemu::solidsOf(plate)},
      {"a box with a face turned over", turned},
  };
  for (const auto& [what, shape] : shapes) {
    const TopoDS_Shell shell = TopoDS::Shell(TopExp_Explorer(shape, TopAbs_SHELL).Current());
    Handle(BRepCheck_Shell) kernel = new BRepCheck_Shell(shell);
    ASSERT_EQ(kernel->Closed(), BRepCheck_NoError) << what;
    EXPECT_EQ(nbemu::facesMeetOriented(shell), kernel->Orientation() == BRepCheck_NoError) << what;
  }
}

}  // namespace
}  // namespace nbtest
