// nb_arx_wj on solids from tens to hundreds of faces: the sheet-metal parts
// of the shared models, and L-brackets with a growing grid of holes in one
// plate. The whole call through the host is timed, and apart from it the
// kernel's two shares of the wedge cut:
//   slices  the solid cut at the plane through the bend's axis, then its
//           negative half cut again at the plane a hundredth of a degree on;
//   union   the rest of that half united back into the solid.
// The rest (the module's own work, the copy, the exploded faces and their
// SAT records) is whole - slices - union. Beside the slices the kernel's
// general splitter makes the same two cuts on the whole solid
// (kernel_slices_ms), and beside the union the kernel's plain fuse unites
// the same two solids (kernel_fuse_ms); the ratios say what each share
// costs beside the kernel's route.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "bench/bend_site.h"
#include "bench/calls/subjects.h"
#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/ads.h"
#include "host/dbbrep.h"

namespace lisp = nbemu::lisp;
namespace fs = std::filesystem;

namespace {

constexpr double kWedgeAngle = 1.7453292519943296e-4;  // 0.01 degree

AcGePoint3d toAcGe(const gp_Pnt& p) {
  return AcGePoint3d(p.X(), p.Y(), p.Z());
}

// Where a seam cut goes on a solid: the pick inside the bend face, the
// point near its end, and the axis and boundary point the cut uses.
struct CutSite {
  AcGePoint3d pick, nearEnd;
  AcGePoint3d a, e, p;
};

// An L-bracket about the z axis (bend radius 2 inside, 3 outside, 20 high)
// whose plate along -y has holes in rows of eight: 10 + holes faces.
TopoDS_Shape bracketWithHoles(int holes) {
  const double length = 2.0 * ((holes + 7) / 8) + 2;
  TopoDS_Shape outer = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 3, 20).Shape();
  TopoDS_Shape inner = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 2, 22).Shape();
  TopoDS_Shape quarter = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, -1), gp_Pnt(10, 10, 21)).Shape();
  TopoDS_Shape bend = BRepAlgoAPI_Common(BRepAlgoAPI_Cut(outer, inner).Shape(), quarter).Shape();
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(2, -length, 0), gp_Pnt(3, 0, 20)).Shape();
  TopoDS_Compound pins;
  BRep_Builder builder;
  builder.MakeCompound(pins);
  for (int i = 0; i < holes; ++i) {
    const gp_Pnt base(1, -2.0 - 2.0 * (i / 8), 2.0 + 2.0 * (i % 8));
    builder.Add(pins, BRepPrimAPI_MakeCylinder(gp_Ax2(base, gp::DX()), 0.5, 3).Shape());
  }
  if (holes > 0) plate = BRepAlgoAPI_Cut(plate, pins).Shape();
  TopoDS_Shape other = BRepPrimAPI_MakeBox(gp_Pnt(-30, 2, 0), gp_Pnt(0, 3, 20)).Shape();
  TopoDS_Shape bracket = BRepAlgoAPI_Fuse(BRepAlgoAPI_Fuse(bend, plate).Shape(), other).Shape();
  // As the host's UNION leaves it: faces on one surface merged.
  ShapeUpgrade_UnifySameDomain unify(bracket, true, true, false);
  unify.Build();
  for (TopExp_Explorer e(unify.Shape(), TopAbs_SOLID); e.More(); e.Next()) return e.Current();
  return {};
}

CutSite bracketSite() {
  const double r = 3 / std::sqrt(2.0);
  return {{r, r, 10}, {r, r, 19.9}, {0, 0, 0}, {r, r, 20}, {0, 0, 1}};
}

// The model's bend, as the host's points.
std::optional<CutSite> bendSite(const TopoDS_Shape& shape) {
  std::optional<nbbench::BendSite> bend = nbbench::findBendSite(shape);
  if (!bend) return std::nullopt;
  CutSite site;
  site.pick = toAcGe(bend->pick);
  site.nearEnd = toAcGe(bend->nearEnd);
  site.e = toAcGe(bend->e);
  site.a = toAcGe(bend->a);
  site.p = toAcGe(bend->a.Translated(gp_Vec(bend->d)));
  return site;
}

// The shared sheet-metal models: the first five of the call benchmarks'.
constexpr int kSheetMetalModels = 5;

struct Subject {
  TopoDS_Shape shape;
  CutSite site;
  bool ok = false;
};

// The solids benchmarked, made once: models by index, brackets by holes.
const Subject& model(int index) {
  static std::map<int, Subject> read;
  auto it = read.find(index);
  if (it == read.end()) {
    Subject s;
    s.shape = nbbench::sharedModel(index + 1);
    if (std::optional<CutSite> site = s.shape.IsNull() ? std::nullopt : bendSite(s.shape)) {
      s.site = *site;
      s.ok = true;
    }
    it = read.emplace(index, s).first;
  }
  return it->second;
}

const Subject& bracket(int holes) {
  static std::map<int, Subject> made;
  auto it = made.find(holes);
  if (it == made.end())
    it = made.emplace(holes, Subject{bracketWithHoles(holes), bracketSite(), true}).first;
  return it->second;
}

using nbbench::Host;

std::string pointText(const AcGePoint3d& p) {
  char text[128];
  std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g", p.x, p.y, p.z);
  return text;
}

void seamCutWhole(benchmark::State& state, const Subject& subject) {
  if (!subject.ok) {
    state.SkipWithError("no bend to cut");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(subject.shape);
    if (!host->ok) {
      state.SkipWithError("module not loaded");
      return;
    }
    host->session.input().queueLine(pointText(subject.site.pick));
    host->session.input().queueLine(pointText(subject.site.nearEnd));
    state.ResumeTiming();
    lisp::Value result = host->eval("(nb_arx_wj)");
    state.PauseTiming();
    const bool cut = result.isCons();
    host.reset();  // the drawing's entities go outside the timing
    state.ResumeTiming();
    if (!cut) {
      state.SkipWithError("the seam cut gave no list");
      return;
    }
  }
  state.counters["faces"] = nbemu::Geometry(subject.shape).faceCount();
}

using Clock = std::chrono::steady_clock;
double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The kernel's general splitter on the whole shape with a plane face
// reaching past it: the solids on the side the plane's normal points away
// from (a solid's vertex clear of the plane tells its side).
TopoDS_Shape splitBelow(const TopoDS_Shape& shape, const AcGePlane& plane) {
  const AcGePoint3d o = plane.pointOnPlane();
  const AcGeVector3d n = plane.normal();
  const gp_Pnt origin(o.x, o.y, o.z);
  const gp_Vec normal(n.x, n.y, n.z);
  Bnd_Box box;
  BRepBndLib::Add(shape, box, false);
  const double size = std::sqrt(box.SquareExtent()) + 1.0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const gp_Pnt centre((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
  const gp_Pnt foot = centre.Translated(normal * -gp_Vec(origin, centre).Dot(normal));
  TopTools_ListOfShape arguments, tools;
  arguments.Append(shape);
  tools.Append(
      BRepBuilderAPI_MakeFace(gp_Pln(foot, gp_Dir(normal)), -size, size, -size, size).Face());
  BRepAlgoAPI_Splitter splitter;
  splitter.SetArguments(arguments);
  splitter.SetTools(tools);
  splitter.Build();
  TopoDS_Compound below;
  BRep_Builder builder;
  builder.MakeCompound(below);
  if (!splitter.IsDone()) return {};
  for (TopExp_Explorer s(splitter.Shape(), TopAbs_SOLID); s.More(); s.Next()) {
    for (TopExp_Explorer v(s.Current(), TopAbs_VERTEX); v.More(); v.Next()) {
      const double h = gp_Vec(origin, BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))).Dot(normal);
      if (std::abs(h) < 1e-6) continue;
      if (h < 0) builder.Add(below, s.Current());
      break;
    }
  }
  return below;
}

// The kernel's shares of the wedge cut, each timed on its own (the copy
// made for each iteration is not).
void cutShares(benchmark::State& state, const Subject& subject) {
  if (!subject.ok) {
    state.SkipWithError("no bend to cut");
    return;
  }
  nbemu::Session session;
  double slices = 0, unions = 0, kernelSlices = 0, kernelFuses = 0;
  const CutSite& s = subject.site;
  AcGePoint3d turned = s.e;
  turned.rotateBy(kWedgeAngle, s.a - s.p, s.a);
  for (auto _ : state) {
    // A deep copy, as the seam cut's copy of the user's solid is.
    std::unique_ptr<AcDb3dSolid> solid(new AcDb3dSolid);
    nbemu::geometryOf(*solid)->setShape(BRepBuilderAPI_Copy(subject.shape).Shape());
    Clock::time_point start = Clock::now();
    AcDb3dSolid* half = nullptr;
    AcDb3dSolid* rest = nullptr;
    solid->getSlice(AcGePlane(s.a, s.e, s.p), true, half);
    std::unique_ptr<AcDb3dSolid> ownedHalf(half);
    if (half) half->getSlice(AcGePlane(s.a, turned, s.p), true, rest);
    std::unique_ptr<AcDb3dSolid> ownedRest(rest);
    const double sliced = millisecondsSince(start);
    if (!rest) {
      state.SkipWithError("the slices left no rest");
      return;
    }
    const TopoDS_Shape kept = nbemu::geometryOf(*solid)->shape();
    const TopoDS_Shape remainder = nbemu::geometryOf(*rest)->shape();
    start = Clock::now();
    const Acad::ErrorStatus united = solid->booleanOper(AcDb::kBoolUnite, rest);
    const double unite = millisecondsSince(start);
    if (united != Acad::eOk) {
      state.SkipWithError("the union failed");
      return;
    }
    start = Clock::now();
    BRepAlgoAPI_Fuse fuse(kept, remainder);
    kernelFuses += millisecondsSince(start);
    if (!fuse.IsDone()) {
      state.SkipWithError("the kernel's fuse failed");
      return;
    }
    // The kernel's route to the same two cuts, on a copy of its own.
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(subject.shape).Shape();
    start = Clock::now();
    const TopoDS_Shape kernelHalf = splitBelow(copy, AcGePlane(s.a, s.e, s.p));
    const TopoDS_Shape kernelRest =
        kernelHalf.IsNull() ? kernelHalf : splitBelow(kernelHalf, AcGePlane(s.a, turned, s.p));
    kernelSlices += millisecondsSince(start);
    if (kernelRest.IsNull()) {
      state.SkipWithError("the kernel's slices failed");
      return;
    }
    slices += sliced;
    unions += unite;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["faces"] = nbemu::Geometry(subject.shape).faceCount();
  state.counters["slices_ms"] = slices / n;
  state.counters["union_ms"] = unions / n;
  state.counters["kernel_slices_ms"] = kernelSlices / n;
  state.counters["slices_per_kernel"] = kernelSlices > 0 ? slices / kernelSlices : 0;
  state.counters["kernel_fuse_ms"] = kernelFuses / n;
  state.counters["union_per_kernel_fuse"] = kernelFuses > 0 ? unions / kernelFuses : 0;
}

void BM_SeamCutModel(benchmark::State& state) {
  state.SetLabel(nbbench::sharedModelName(static_cast<int>(state.range(0)) + 1));
  seamCutWhole(state, model(static_cast<int>(state.range(0))));
}
void BM_CutSharesModel(benchmark::State& state) {
  state.SetLabel(nbbench::sharedModelName(static_cast<int>(state.range(0)) + 1));
  cutShares(state, model(static_cast<int>(state.range(0))));
}
void BM_SeamCutBracket(benchmark::State& state) {
  seamCutWhole(state, bracket(static_cast<int>(state.range(0))));
}
void BM_CutSharesBracket(benchmark::State& state) {
  cutShares(state, bracket(static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_SeamCutModel)->DenseRange(0, kSheetMetalModels - 1)->Unit(benchmark::kMillisecond);
// Enough iterations that the comparison of each share with the kernel's
// route is not one run's noise.
BENCHMARK(BM_CutSharesModel)
    ->DenseRange(0, kSheetMetalModels - 1)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
// 10 + holes faces: tens to hundreds.
BENCHMARK(BM_SeamCutBracket)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutSharesBracket)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
