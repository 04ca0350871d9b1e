// The seam cut (nb_arx_wj) on bent plates with a grid of holes (10 to
// 10,000 faces) and on the shared sheet-metal models, beside the kernel's
// route to the same cut solid: one Boolean cut of the solid with the thin
// wedge (the module gets there by two slices and a union, then explodes the
// cut copy).
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BinTools.hxx>
#include <Bnd_Box.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bench/bend_site.h"
#include "bench/calls/subjects.h"
#include "emulator/modeler/geometry.h"

namespace nbbench {
namespace {

constexpr double kWedgeAngle = 1.7453292519943296e-4;  // 0.01 degree, as the module cuts

// Where the cut goes: a pick inside the bend face, a point near its end,
// and the axis (a, direction d) and the boundary point e the cut uses.
using CutSite = BendSite;

struct Subject {
  TopoDS_Shape shape;
  CutSite site;
  bool ok = false;
};

// An L-bracket bent about the z axis (radius 2 inside, 3 outside) whose
// plate along -y has a square grid of holes: 10 + holes faces.
TopoDS_Shape bentPlateWithHoles(int holes) {
  const int perColumn = holes > 0 ? static_cast<int>(std::ceil(std::sqrt(holes))) : 1;
  const int columns = holes > 0 ? (holes + perColumn - 1) / perColumn : 0;
  const double height = 2.0 * perColumn + 2, length = 2.0 * columns + 2;
  TopoDS_Shape outer =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 3, height).Shape();
  TopoDS_Shape inner =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 2, height + 2).Shape();
  TopoDS_Shape quarter = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, -1), gp_Pnt(10, 10, height + 1)).Shape();
  TopoDS_Shape bend = BRepAlgoAPI_Common(BRepAlgoAPI_Cut(outer, inner).Shape(), quarter).Shape();
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(2, -length, 0), gp_Pnt(3, 0, height)).Shape();
  if (holes > 0) {
    TopTools_ListOfShape arguments, tools;
    arguments.Append(plate);
    for (int i = 0; i < holes; ++i) {
      const gp_Pnt base(1, -2.0 - 2.0 * (i / perColumn), 2.0 + 2.0 * (i % perColumn));
      tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(base, gp::DX()), 0.5, 3).Shape());
    }
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.SetRunParallel(true);
    cut.Build();
    plate = cut.Shape();
  }
  TopoDS_Shape other = BRepPrimAPI_MakeBox(gp_Pnt(-30, 2, 0), gp_Pnt(0, 3, height)).Shape();
  TopoDS_Shape bracket = BRepAlgoAPI_Fuse(BRepAlgoAPI_Fuse(bend, plate).Shape(), other).Shape();
  // As the host's UNION leaves it: faces on one surface merged.
  ShapeUpgrade_UnifySameDomain unify(bracket, true, true, false);
  unify.Build();
  for (TopExp_Explorer e(unify.Shape(), TopAbs_SOLID); e.More(); e.Next()) return e.Current();
  return {};
}

CutSite bentPlateSite(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box, false);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const double top = std::round(z1), r = 3 / std::sqrt(2.0);
  return {{r, r, top / 2}, {r, r, top - 0.1}, {0, 0, 0}, {r, r, top}, gp::DZ()};
}

// Made once per machine and kept in the kernel's binary format: the big
// plates take the kernel minutes.
const TopoDS_Shape& bentPlate(int faces) {
  static std::map<int, TopoDS_Shape> made;
  auto it = made.find(faces);
  if (it != made.end()) return it->second;
  const std::string cache = (std::filesystem::temp_directory_path() /
                             ("nb_bench_bent_plate_" + std::to_string(faces) + ".bin"))
                                .string();
  TopoDS_Shape shape;
  if (!BinTools::Read(shape, cache.c_str()) || shape.IsNull()) {
    shape = bentPlateWithHoles(faces - 10);
    const std::string partial = cache + "." + std::to_string(::getpid());
    if (BinTools::Write(shape, partial.c_str())) std::rename(partial.c_str(), cache.c_str());
  }
  return made.emplace(faces, shape).first->second;
}

// Bent plates by faces, the shared sheet-metal models by negative number.
const Subject& cutSubject(const benchmark::State& state) {
  static std::map<int, Subject> subjects;
  const int argument = subjectArgument(state);
  if (argument >= 10000 && std::getenv("NB_BENCH_QUICK") != nullptr) {
    static const Subject leftOut;
    return leftOut;
  }
  auto it = subjects.find(argument);
  if (it != subjects.end()) return it->second;
  Subject s;
  if (argument > 0) {
    s.shape = bentPlate(argument);
    s.site = bentPlateSite(s.shape);
    s.ok = !s.shape.IsNull();
  } else {
    s.shape = sharedModel(-argument);
    if (std::optional<CutSite> site = s.shape.IsNull() ? std::nullopt : findBendSite(s.shape)) {
      s.site = *site;
      s.ok = true;
    }
  }
  return subjects.emplace(argument, s).first->second;
}

std::string answer(const gp_Pnt& p) {
  char text[128];
  std::snprintf(text, sizeof text, "\"%.17g,%.17g,%.17g\"", p.X(), p.Y(), p.Z());
  return text;
}

// The solid the module's two slices cut away: between the plane through the
// axis and e and that plane turned by the wedge angle (as the module turns
// it, about the reversed axis), reaching past the whole solid.
TopoDS_Shape thinWedge(const TopoDS_Shape& shape, const CutSite& s) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box, false);
  const double reach = 2 * std::sqrt(box.SquareExtent()) + 10;
  const gp_Ax1 axis(s.a, s.d);
  const gp_Pnt foot = s.a.Translated(gp_Vec(s.d) * gp_Vec(s.a, s.e).Dot(gp_Vec(s.d)));
  const gp_Vec out = gp_Vec(foot, s.e).Normalized();
  const gp_Vec turned = out.Rotated(axis.Reversed(), kWedgeAngle);
  const gp_Pnt base = foot.Translated(gp_Vec(s.d) * -reach);
  BRepBuilderAPI_MakePolygon triangle(base, base.Translated(out * reach),
                                      base.Translated(turned * reach), true);
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(triangle.Wire(), true).Face();
  return BRepPrimAPI_MakePrism(face, gp_Vec(s.d) * (2 * reach)).Shape();
}

// ---- The whole seam cut through the host ----------------------------------------------
void BM_SeamCut(benchmark::State& state) {
  const Subject& s = cutSubject(state);
  if (!s.ok) return state.SkipWithError("no bend to cut, or left out by NB_BENCH_QUICK");
  const std::string answers =
      "(queue-answers " + answer(s.site.pick) + " " + answer(s.site.nearEnd) + ")";
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(s.shape);
    if (!host->ok) return state.SkipWithError("module not loaded");
    host->eval(answers);
    state.ResumeTiming();
    if (!host->eval("(nb_arx_wj)").isCons()) return state.SkipWithError("no cut");
    state.PauseTiming();
    host.reset();  // the drawing's entities go outside the timing
    state.ResumeTiming();
  }
  state.counters["faces"] = nbemu::Geometry(s.shape).faceCount();
}

// The kernel's route to the cut solid: one Boolean cut with the thin wedge,
// with the kernel's plain options (in CPU time they are its cheapest: the
// parallel and oriented-box options cost more CPU on these solids).
void BM_SeamCut_Kernel(benchmark::State& state) {
  const Subject& s = cutSubject(state);
  if (!s.ok) return state.SkipWithError("no bend to cut, or left out by NB_BENCH_QUICK");
  const TopoDS_Shape wedge = thinWedge(s.shape, s.site);
  for (auto _ : state) {
    BRepAlgoAPI_Cut cut;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(s.shape);
    tools.Append(wedge);
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors()) return state.SkipWithError("the kernel's cut failed");
    benchmark::DoNotOptimize(cut.Shape());
  }
}

void cutSizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000, 2000}) b->Arg(n);
  for (int model = 1; model <= 5; ++model) b->Arg(-model);  // the sheet-metal parts
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);
}

// 10,000 faces, once (the plate takes the kernel minutes to make, once per
// machine); left out with NB_BENCH_QUICK=1.
void bigCutSizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
}

}  // namespace

BENCHMARK(BM_SeamCut)->Apply(cutSizes);
BENCHMARK(BM_SeamCut_Kernel)->Apply(cutSizes);
BENCHMARK(BM_SeamCut)->Apply(bigCutSizes);
BENCHMARK(BM_SeamCut_Kernel)->Apply(bigCutSizes);

}  // namespace nbbench
