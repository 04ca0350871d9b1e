// The module's calls through the host on plates with a grid of holes (10 to
// 10,000 faces), each beside the kernel's cheapest route to the same answer
// in this binary, and a long session. CPU time is what counts (other builds
// share the machine); wall time is reported beside it. A table at the end:
// call x faces -> ms, kernel ms, ratio.
//
// --benchmark_filter=/10$ etc. picks sizes; NB_BENCH_QUICK=1 leaves out the
// 10,000-face plate.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_install_folder.h"
#include "emulator//core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/lisp/printer.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/ads.h"
#include "host/dbbrep.h"

namespace lisp = nbemu::lisp;

namespace {

const std::string& installFolder() {
  static const std::string folder = nbbench::makeInstallFolder("nb_bench_calls");
  return folder;
}

// A 2 mm plate with holes of radius 3 on a 10 mm grid: 6 + holes faces.
TopoDS_Shape plateWithHoles(int holes) {
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(holes))));
  const int rows = std::max(1, (holes + columns - 1) / columns);
  TopoDS_Shape plate =
      BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(columns * 10.0, rows * 10.0 + 10, 2)).Shape();
  if (holes == 0) return plate;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(plate);
  for (int i = 0; i < holes; ++i) {
    const gp_Pnt base(5.0 + 10.0 * (i % columns), 15.0 + 10.0 * (i / columns), -1);
    tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(base, gp::DZ()), 3, 4).Shape());
  }
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.SetRunParallel(true);
  cut.Build();
  return cut.Shape();
}

// Made once per machine: the big plates take the kernel a minute, so they
// are kept in the temporary folder in the kernel's binary format.
const TopoDS_Shape& plate(int faces) {
  static std::map<int, TopoDS_Shape> made;
  auto it = made.find(faces);
  if (it != made.end()) return it->second;
  const std::string cache = (std::filesystem::temp_directory_path() /
                             ("nb_bench_plate_" + std::to_string(faces) + ".bin"))
                                .string();
  TopoDS_Shape shape;
  if (!BinTools::Read(shape, cache.c_str()) || shape.IsNull()) {
    shape = plateWithHoles(faces - 6);
    const std::string partial = cache + "." + std::to_string(::getpid());
    if (BinTools::Write(shape, partial.c_str())) std::rename(partial.c_str(), cache.c_str());
  }
  return made.emplace(faces, shape).first->second;
}

std::string point(double x, double y, double z) {
  char text[96];
  std::snprintf(text, sizeof text, "%.6f,%.6f,%.6f", x, y, z);
  return text;
}

// One host with the module loaded and the plate in model space as `plate`.
struct Host {
  nbemu::Session session;
  bool ok = false;
  explicit Host(const TopoDS_Shape& shape) {
    if (!session.applications().load(NB_MODULE_DIR "/nb_arx14.so")) return;
    session.lisp().setVariable("nbkat", lisp::makeString(installFolder()));
    if (!shape.IsNull()) {
      AcDbEntity* entity = nbemu::entityForShape(shape);
      AcDbObjectId id;
      session.database().addEntity(*session.database().modelSpace(), entity, id);
      entity->close();
      ads_name name;
      session.database().nameOf(id, name);
      session.lisp().setVariable("plate", lisp::makeEname(name[0], name[1]));
    }
    ok = true;
  }
  lisp::Value eval(const std::string& text) {
    auto result = session.lisp().evalText(text, "bench");
    return result.ok ? result.value : lisp::Value();
  }
};

int faces(benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

// ---- Face pick at a typed point inside the top face (between holes) -----------
void BM_SelectFace(benchmark::State& state) {
  Host host(plate(faces(state)));
  if (!host.ok) return state.SkipWithError("module not loaded");
  int k = 0;
  for (auto _ : state) {
    // A new point each time: a pick at the same point would be reused.
    host.eval("(queue-answers \"" + point(10.0 + 1e-4 * (k++ % 1000), 10.0, 2.0) + "\")");
    if (host.eval("(nb_arx_select_face)").isNil()) return state.SkipWithError("no face");
  }
}
void BM_SelectFace_Kernel(benchmark::State& state) {
  const TopoDS_Shape& shape = plate(faces(state));
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, TopAbs_FACE, map);
  std::vector<Bnd_Box> boxes(static_cast<std::size_t>(map.Extent()));
  for (int i = 1; i <= map.Extent(); ++i) BRepBndLib::Add(map(i), boxes[i - 1], false);
  int k = 0;
  for (auto _ : state) {
    const gp_Pnt p(10.0 + 1e-4 * (k++ % 1000), 10.0, 2.0);
    int found = 0;
    for (int i = 1; i <= map.Extent() && !found; ++i) {
      if (boxes[i - 1].IsOut(p)) continue;
      const TopoDS_Face& face = TopoDS::Face(map(i));
      GeomAPI_ProjectPointOnSurf proj(p, BRep_Tool::Surface(face));
      if (proj.NbPoints() == 0 || proj.LowerDistance() > 0.1) continue;
      double u, v;
      proj.LowerDistanceParameters(u, v);
      BRepClass_FaceClassifier c(face, gp_Pnt2d(u, v), BRep_Tool::Tolerance(face));
      if (c.State() == TopAbs_IN) found = i;
    }
    if (!found) return state.SkipWithError("no face");
  }
}

// ---- The first click on a solid just added to the drawing ---------------------------
// Adding the solid builds its maps and boxes (timed as AddSolid); the first
// pick then finds them made.
void BM_FirstSelectFace(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(plate(faces(state)));
    host->eval("(queue-answers \"10,10,2\")");
    state.ResumeTiming();
    if (host->eval("(nb_arx_select_face)").isNil()) return state.SkipWithError("no face");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
void BM_FirstSelectFace_Kernel(benchmark::State& state) {
  BM_SelectFace_Kernel(state);
}
void BM_AddSolid(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(TopoDS_Shape());
    AcDbEntity* entity = nbemu::entityForShape(plate(faces(state)));
    state.ResumeTiming();
    AcDbObjectId id;
    host->session.database().addEntity(*host->session.database().modelSpace(), entity, id);
    entity->close();
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
// The kernel's boxes of every face and edge.
void BM_AddSolid_Kernel(benchmark::State& state) {
  const TopoDS_Shape& shape = plate(faces(state));
  for (auto _ : state) {
    TopTools_IndexedMapOfShape faceMap, edgeMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap);
    for (const TopTools_IndexedMapOfShape* map : {&faceMap, &edgeMap})
      for (int i = 1; i <= map->Extent(); ++i) {
        Bnd_Box box;
        BRepBndLib::Add((*map)(i), box, false);
        benchmark::DoNotOptimize(box);
      }
  }
}

// ---- Edge pick on the plate's front top edge --------------------------------------
void BM_SelectEdge(benchmark::State& state) {
  Host host(plate(faces(state)));
  if (!host.ok) return state.SkipWithError("module not loaded");
  int k = 0;
  for (auto _ : state) {
    host.eval("(queue-answers \"" + point(5.0 + 1e-4 * (k++ % 1000), 0.0, 2.0) + "\")");
    if (host.eval("(nb_arx_select_edge)").isNil()) return state.SkipWithError("no edge");
  }
}
// The kernel's route to the edge at a point: boxes, then the distance to
// the edges in range.
void edgeKernel(benchmark::State& state) {
  const TopoDS_Shape& shape = plate(faces(state));
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, TopAbs_EDGE, map);
  std::vector<Bnd_Box> boxes(static_cast<std::size_t>(map.Extent()));
  for (int i = 1; i <= map.Extent(); ++i) {
    BRepBndLib::Add(map(i), boxes[i - 1], false);
    boxes[i - 1].Enlarge(0.1);
  }
  int k = 0;
  for (auto _ : state) {
    const gp_Pnt p(5.0 + 1e-4 * (k++ % 1000), 0.0, 2.0);
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(p);
    int found = 0;
    for (int i = 1; i <= map.Extent() && !found; ++i) {
      if (boxes[i - 1].IsOut(p)) continue;
      BRepExtrema_DistShapeShape d(vertex, map(i));
      if (d.IsDone() && d.Value() <= 0.1) found = i;
    }
    if (!found) return state.SkipWithError("no edge");
  }
}
void BM_SelectEdge_Kernel(benchmark::State& state) {
  edgeKernel(state);
}

// ---- Insert face at an edge given by point (mode 3), its first face accepted ---
void BM_SelectInsertFace(benchmark::State& state) {
  Host host(plate(faces(state)));
  if (!host.ok) return state.SkipWithError("module not loaded");
  int k = 0;
  for (auto _ : state) {
    host.eval("(queue-answers \"\")");
    char at[96];
    std::snprintf(at, sizeof at, "'(%.6f 0.0 2.0)", 5.0 + 1e-4 * (k++ % 1000));
    lisp::Value v = host.eval(std::string("(nb_arx_select_insert_face 3 nil nil ") + at + ")");
    if (!v.isList() || v.isNil()) return state.SkipWithError("no insert face");
  }
}
void BM_SelectInsertFace_Kernel(benchmark::State& state) {
  edgeKernel(state);
}

// ---- Placement by two edges --------------------------------------------------------
void BM_SelectPlacement(benchmark::State& state) {
  Host host(plate(faces(state)));
  if (!host.ok) return state.SkipWithError("module not loaded");
  int k = 0;
  for (auto _ : state) {
    const double d = 1e-4 * (k++ % 1000);
    host.eval("(queue-answers \"" + point(5.0 + d, 0, 2) + "\" \"" + point(0, 5.0 + d, 2) +
              "\" \"20,20,0\" \"\" \"\")");
    lisp::Value v = host.eval("(nb_arx_select_placement)");
    if (!v.isList() || v.isNil()) return state.SkipWithError("no placement");
  }
}
void BM_SelectPlacement_Kernel(benchmark::State& state) {
  edgeKernel(state);  // two edges found, each as cheaply
}

// ---- Every face with its edges ------------------------------------------------------
void BM_GetSubent(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(plate(faces(state)));
    state.ResumeTiming();
    if (host->eval("(nb_getsubent plate)").isNil()) return state.SkipWithError("nothing");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
// The kernel's share: an entity for each face and each edge of each face.
void BM_GetSubent_Kernel(benchmark::State& state) {
  std::unique_ptr<AcDbEntity> solid(nbemu::entityForShape(plate(faces(state))));
  const int n = nbemu::geometryOf(*solid)->faceCount();
  for (auto _ : state) {
    for (int f = 1; f <= n; ++f) {
      std::unique_ptr<AcDbEntity> face(
          solid->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, f)));
      for (int e = 1;; ++e) {
        std::unique_ptr<AcDbEntity> edge(
            face->subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, e)));
        if (!edge) break;
      }
    }
  }
}

// ---- Explode ---------------------------------------------------------------------------
void BM_Explode(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(plate(faces(state)));
    state.ResumeTiming();
    if (host->eval("(nb_arx_explode plate)").isNil()) return state.SkipWithError("nothing");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
void BM_Explode_Kernel(benchmark::State& state) {
  BM_GetSubent_Kernel(state);
}

// ---- The description of the top face ------------------------------------------------
void BM_Ras(benchmark::State& state) {
  Host host(plate(faces(state)));
  if (!host.ok) return state.SkipWithError("module not loaded");
  host.eval("(setq face (car (car (cadr (nb_getsubent plate)))))");
  for (auto _ : state)
    if (host.eval("(nb_ras face)").isNil()) return state.SkipWithError("no description");
}
void BM_Ras_Kernel(benchmark::State& state) {
  std::unique_ptr<AcDbEntity> solid(nbemu::entityForShape(plate(faces(state))));
  std::unique_ptr<AcDbEntity> face(solid->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, 1)));
  for (auto _ : state) {
    // The plane and area of the face, straight from the kernel.
    GProp_GProps props;
    BRepGProp::SurfaceProperties(nbemu::geometryOf(*face)->shape(), props);
    benchmark::DoNotOptimize(props.Mass());
    benchmark::DoNotOptimize(BRepAdaptor_Surface(nbemu::geometryOf(*face)->face(1)).Plane());
  }
}

// ---- A long session: a trivial call after 300 nb_getsubent calls ----------------------
void trivialCalls(benchmark::State& state, int getsubents) {
  Host host(plate(16));
  if (!host.ok) return state.SkipWithError("module not loaded");
  for (int i = 0; i < getsubents; ++i) host.eval("(nb_getsubent plate)");
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(host.eval("(nb_ads_dr '(1 2 3))"));
}
void BM_TrivialAfter300GetSubent(benchmark::State& state) {
  trivialCalls(state, 300);
}
void BM_TrivialAfter300GetSubent_Kernel(benchmark::State& state) {
  trivialCalls(state, 0);  // the same on a fresh drawing
}

void sizes(benchmark::internal::Benchmark* b) {
  const bool quick = std::getenv("NB_BENCH_QUICK") != nullptr;
  for (int n : {10, 100, 1000, 2000, 10000})
    if (!quick || n < 10000) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
void smallSizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000, 2000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);
}

// Collects each run's times for the table at the end.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  struct Times {
    double cpu = 0, wall = 0;
  };
  std::map<std::string, std::map<int, Times>> byCall;  // call -> faces -> times
  std::map<std::string, std::map<int, Times>> kernel;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name();  // BM_Call[_Kernel]/size/...
      name = name.substr(3);
      const std::size_t slash = name.find('/');
      std::string call = name.substr(0, slash);
      const std::string arg = slash == std::string::npos ? "" : name.substr(slash + 1);
      const int size = std::isdigit(static_cast<unsigned char>(arg.empty() ? 'x' : arg[0]))
                           ? std::atoi(arg.c_str())
                           : 0;
      const double scale = run.iterations ? 1.0 / static_cast<double>(run.iterations) : 0;
      Times t{run.cpu_accumulated_time * 1e3 * scale, run.real_accumulated_time * 1e3 * scale};
      const std::string suffix = "_Kernel";
      if (call.size() > suffix.size() &&
          call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
        kernel[call.substr(0, call.size() - suffix.size())][size] = t;
      else
        byCall[call][size] = t;
    }
  }
  void printTable() const {
    std::printf("\n%-26s %7s %12s %12s %12s %7s\n", "call", "faces", "cpu ms", "wall ms",
                "kernel ms", "ratio");
    for (const auto& [call, sizes] : byCall)
      for (const auto& [size, t] : sizes) {
        double k = 0;
        if (auto c = kernel.find(call); c != kernel.end())
          if (auto s = c->second.find(size); s != c->second.end()) k = s->second.cpu;
        std::printf("%-26s %7s %12.4f %12.4f %12.4f %7.2f\n", call.c_str(),
                    size ? std::to_string(size).c_str() : "-", t.cpu, t.wall, k,
                    k > 0 ? t.cpu / k : 0.0);
      }
  }
};

}  // namespace

BENCHMARK(BM_SelectFace)->Apply(sizes);
BENCHMARK(BM_SelectFace_Kernel)->Apply(sizes);
BENCHMARK(BM_FirstSelectFace)->Apply(smallSizes);
BENCHMARK(BM_FirstSelectFace_Kernel)->Apply(smallSizes);
BENCHMARK(BM_AddSolid)->Apply(sizes);
BENCHMARK(BM_AddSolid_Kernel)->Apply(sizes);
BENCHMARK(BM_SelectEdge)->Apply(sizes);
BENCHMARK(BM_SelectEdge_Kernel)->Apply(sizes);
BENCHMARK(BM_SelectInsertFace)->Apply(sizes);
BENCHMARK(BM_SelectInsertFace_Kernel)->Apply(sizes);
BENCHMARK(BM_SelectPlacement)->Apply(sizes);
BENCHMARK(BM_SelectPlacement_Kernel)->Apply(sizes);
BENCHMARK(BM_Ras)->Apply(sizes);
BENCHMARK(BM_Ras_Kernel)->Apply(sizes);
BENCHMARK(BM_GetSubent)->Apply(smallSizes);
BENCHMARK(BM_GetSubent_Kernel)->Apply(smallSizes);
BENCHMARK(BM_Explode)->Apply(smallSizes);
BENCHMARK(BM_Explode_Kernel)->Apply(smallSizes);
BENCHMARK(BM_TrivialAfter300GetSubent)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_TrivialAfter300GetSubent_Kernel)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printTable();
  benchmark::Shutdown();
  return 0;
}
