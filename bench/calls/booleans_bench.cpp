// The host's SUBTRACT of many solids at once: a 2 mm plate minus a grid of
// cylinders through it (100 to 9,994 of them) in one command, beside the
// kernel's plain cut of the plate with all of them as tools; and UNION of
// the plate with them, beside the kernel's fuse of all with the faces it
// split merged again (what the command's result holds). The argument is the
// faces of the cut: the plate's six and one a hole.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_ListOfShape.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench/calls/subjects.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/dbbrep.h"

namespace nbbench {
namespace {

// The plate and its cylinders, made once per count.
struct Drilling {
  TopoDS_Shape plate;
  std::vector<TopoDS_Shape> cylinders;
};

const Drilling& drilling(int faces) {
  const int holes = faces - 6;
  static std::map<int, Drilling> made;
  auto it = made.find(faces);
  if (it != made.end()) return it->second;
  Drilling d;
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(holes))));
  const int rows = std::max(1, (holes + columns - 1) / columns);
  d.plate =
      BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(columns * 10.0, rows * 10.0 + 10, 2)).Shape();
  for (int i = 0; i < holes; ++i) {
    const gp_Pnt base(5.0 + 10.0 * (i % columns), 15.0 + 10.0 * (i / columns), -1);
    d.cylinders.push_back(BRepPrimAPI_MakeCylinder(gp_Ax2(base, gp::DZ()), 3, 4).Shape());
  }
  return made.emplace(faces, std::move(d)).first->second;
}

// A host holding the plate as `plate` and the cylinders as the list `tools`.
std::unique_ptr<Host> drillingHost(const Drilling& d) {
  auto host = std::make_unique<Host>(d.plate);
  if (!host->ok) return host;
  std::vector<lisp::Value> names;
  for (const TopoDS_Shape& cylinder : d.cylinders) {
    AcDbEntity* entity = nbemu::entityForShape(cylinder);
    AcDbObjectId id;
    host->session.database().addEntity(*host->session.database().modelSpace(), entity, id);
    entity->close();
    ads_name name;
    host->session.database().nameOf(id, name);
    names.push_back(lisp::makeEname(name[0], name[1]));
  }
  host->session.lisp().setVariable("tools", lisp::makeList(names));
  return host;
}

// The command with the plate and all cylinders, timed; it must leave the
// plate alone in the drawing.
void runCommand(benchmark::State& state, const char* command) {
  const Drilling& d = drilling(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Host> host = drillingHost(d);
    if (!host->ok) return state.SkipWithError("module not loaded");
    state.ResumeTiming();
    host->eval(command);
    state.PauseTiming();
    const std::size_t left =
        host->session.database().entitiesOf(*host->session.database().modelSpace()).size();
    host.reset();
    state.ResumeTiming();
    if (left != 1) return state.SkipWithError("the cylinders were not all taken in");
  }
  state.counters["tools"] = static_cast<double>(d.cylinders.size());
}

// One kernel Boolean of the plate with all cylinders as tools, with the
// oriented boxes that make it cheaper from thousands of tools on.
template <typename Operation>
bool kernelBoolean(const Drilling& d, Operation& op) {
  TopTools_ListOfShape arguments, tools;
  arguments.Append(d.plate);
  for (const TopoDS_Shape& cylinder : d.cylinders) tools.Append(cylinder);
  op.SetArguments(arguments);
  op.SetTools(tools);
  op.SetUseOBB(true);
  op.Build();
  return op.IsDone() && !op.HasErrors();
}

// ---- SUBTRACT of all cylinders from the plate ------------------------------------------
void BM_SubtractAll(benchmark::State& state) {
  runCommand(state, "(apply 'command (append (list \"_.SUBTRACT\" plate \"\") tools (list \"\")))");
}

// The kernel's cut of the plate with all cylinders as tools.
void BM_SubtractAll_Kernel(benchmark::State& state) {
  const Drilling& d = drilling(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BRepAlgoAPI_Cut cut;
    if (!kernelBoolean(d, cut)) return state.SkipWithError("the kernel's cut failed");
    benchmark::DoNotOptimize(cut.Shape());
  }
}

// ---- UNION of the plate with all cylinders ---------------------------------------------
void BM_BooleanUniteAll(benchmark::State& state) {
  runCommand(state, "(apply 'command (append (list \"_.UNION\" plate) tools (list \"\")))");
}

// The kernel's fuse of the plate with all cylinders, the faces it split
// merged again.
void BM_BooleanUniteAll_Kernel(benchmark::State& state) {
  const Drilling& d = drilling(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BRepAlgoAPI_Fuse fuse;
    if (!kernelBoolean(d, fuse)) return state.SkipWithError("the kernel's fuse failed");
    ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), true, true, false);
    unify.Build();
    benchmark::DoNotOptimize(unify.Shape());
  }
}

// 9,994 tools (10,000 faces) take minutes: not with NB_BENCH_QUICK=1.
void toolCounts(benchmark::internal::Benchmark* b) {
  const bool quick = std::getenv("NB_BENCH_QUICK") != nullptr;
  for (int faces : {106, 1006, 10000})
    if (!quick || faces < 10000) b->Arg(faces);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
}

// The union up to 999 tools: 9,994 would take as long as the cut.
void unionToolCounts(benchmark::internal::Benchmark* b) {
  for (int faces : {106, 1006}) b->Arg(faces);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
}

}  // namespace

BENCHMARK(BM_SubtractAll)->Apply(toolCounts);
BENCHMARK(BM_SubtractAll_Kernel)->Apply(toolCounts);
BENCHMARK(BM_BooleanUniteAll)->Apply(unionToolCounts);
BENCHMARK(BM_BooleanUniteAll_Kernel)->Apply(unionToolCounts);

}  // namespace nbbench
