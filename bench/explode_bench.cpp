// nb_arx_explode on solids from tens to thousands of faces: plates with a
// grid of holes (half their faces curved, each written to SAT and read back)
// and the shared models. The whole call through the host is timed, and
// apart from it the two shares that are not the module's own:
//   kernel  the subentity entities: each face once, each face's edges three
//           times (the collection, the points, the straight edges);
//   sat     each curved face written as SAT to the file and read back.
// The module's own share is whole - kernel - sat. Each must grow linearly
// with the face count (the Complexity fits).
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/bench_install_folder.h"
#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/subentity_factory.h"
#include "emulator/sat/sat_file.h"
#include "emulator/sat/sat_writer.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "solid/cone_surface_reader.h"

namespace lisp = nbemu::lisp;
namespace fs = std::filesystem;

namespace {

const std::string& installFolder() {
  static const std::string folder = nbbench::makeInstallFolder("nb_bench_explode");
  return folder;
}

// A plate with holes in a grid: 6 + holes faces, holes of them cylinders.
TopoDS_Shape plateWithHoles(int holes) {
  const int columns = static_cast<int>(std::ceil(std::sqrt(holes)));
  const int rows = (holes + columns - 1) / columns;
  TopoDS_Shape plate =
      BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(columns * 10.0, rows * 10.0, 2)).Shape();
  TopoDS_Compound pins;
  BRep_Builder builder;
  builder.MakeCompound(pins);
  for (int i = 0; i < holes; ++i) {
    const gp_Pnt base(5.0 + 10.0 * (i % columns), 5.0 + 10.0 * (i / columns), -1);
    builder.Add(pins, BRepPrimAPI_MakeCylinder(gp_Ax2(base, gp::DZ()), 3, 4).Shape());
  }
  return BRepAlgoAPI_Cut(plate, pins).Shape();
}

const char* const kModels[] = {
    "turned-adapter-chamfers.step",   "small-cover-1mm.step",
    "wheel-support-bracket-2mm.step", "motor-bracket-2mm.step",
    "countersunk-plate-6mm.step",     "feature-block-inch.step",
    "support-bracket-1p2mm.step",     "nist-ctc03-sheet-0p075in.step",
    "nist-ctc01-machined.step",
};

// The solids benchmarked, made once: by face count for the plates, by
// index for the models.
const TopoDS_Shape& plateShape(int faces) {
  static std::map<int, TopoDS_Shape> made;
  auto it = made.find(faces);
  if (it == made.end()) it = made.emplace(faces, plateWithHoles(faces - 6)).first;
  return it->second;
}

const TopoDS_Shape& modelShape(int index) {
  static std::map<int, TopoDS_Shape> read;
  auto it = read.find(index);
  if (it == read.end()) {
    nbemu::modeler::ImportResult imported = nbemu::modeler::importStep(
        std::string(NB_SOURCE_DIR) + "/../shared/models/" + kModels[index]);
    TopoDS_Shape shape;
    if (imported.root && !imported.root->solids.empty()) {
      shape = nbemu::geometryOf(*imported.root->solids[0])->shape();
      for (AcDb3dSolid* s : imported.root->solids) delete s;
    }
    it = read.emplace(index, shape).first;
  }
  return it->second;
}

// One host with the module loaded and the solid in model space.
struct Host {
  nbemu::Session session;
  nbemu::Application* app = nullptr;
  lisp::Value solid;
  explicit Host(const TopoDS_Shape& shape) {
    app = session.applications().load(NB_MODULE_DIR "/nb_arx14.so");
    session.lisp().setVariable("nbkat", lisp::makeString(installFolder()));
    AcDbEntity* entity = nbemu::entityForShape(shape);
    AcDbObjectId id;
    session.database().addEntity(*session.database().modelSpace(), entity, id);
    entity->close();
    ads_name name;
    session.database().nameOf(id, name);
    solid = lisp::makeEname(name[0], name[1]);
  }
};

void explodeWhole(benchmark::State& state, const TopoDS_Shape& shape) {
  std::size_t groups = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(shape);
    if (!host->app) {
      state.SkipWithError("module not loaded");
      return;
    }
    state.ResumeTiming();
    lisp::Value result = host->session.applications().invoke(host->app, 0, {host->solid});
    state.PauseTiming();
    groups = result.cdr().car().listElements().value_or(std::vector<lisp::Value>()).size();
    host.reset();  // the drawing's thousands of entities go outside the timing
    state.ResumeTiming();
  }
  state.counters["faces"] = static_cast<double>(nbemu::Geometry(shape).faceCount());
  if (static_cast<double>(groups) != state.counters["faces"])
    state.SkipWithError("groups != faces");
}

// The kernel's share: the entities explode asks for.
void kernelShare(benchmark::State& state, const TopoDS_Shape& shape) {
  std::unique_ptr<AcDbEntity> solid(nbemu::entityForShape(shape));
  const int faces = nbemu::geometryOf(*solid)->faceCount();
  for (auto _ : state) {
    for (int f = 1; f <= faces; ++f) {
      std::unique_ptr<AcDbEntity> face(
          solid->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, f)));
      for (int pass = 0; pass < 3; ++pass)
        for (int e = 1;; ++e) {
          std::unique_ptr<AcDbEntity> edge(
              face->subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, e)));
          if (!edge) break;
        }
    }
  }
  state.counters["faces"] = faces;
}

// The SAT share: each curved face written to the file and read back.
void satShare(benchmark::State& state, const TopoDS_Shape& shape) {
  nbemu::Session session;  // the reader's result buffers
  nbemu::Geometry geometry(shape);
  std::vector<TopoDS_Shape> curved;
  for (int f = 1; f <= geometry.faceCount(); ++f)
    if (!nbemu::isPlanar(geometry.face(f))) curved.push_back(geometry.face(f));
  const std::string path = installFolder() + "nb_sat.sat";
  for (auto _ : state) {
    for (const TopoDS_Shape& face : curved) {
      std::string error;
      std::optional<std::string> text = nbemu::sat::writeSat({face}, error);
      if (!text || !nbemu::sat::replaceFile(path, *text, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      ads_relrb(nb::readConeSurfaces(path.c_str()));
    }
  }
  state.counters["faces"] = geometry.faceCount();
  state.counters["curved"] = static_cast<double>(curved.size());
}

void BM_ExplodePlate(benchmark::State& state) {
  explodeWhole(state, plateShape(static_cast<int>(state.range(0))));
  state.SetComplexityN(state.range(0));
}
void BM_KernelSharePlate(benchmark::State& state) {
  kernelShare(state, plateShape(static_cast<int>(state.range(0))));
  state.SetComplexityN(state.range(0));
}
void BM_SatSharePlate(benchmark::State& state) {
  satShare(state, plateShape(static_cast<int>(state.range(0))));
  state.SetComplexityN(state.range(0));
}

void BM_ExplodeModel(benchmark::State& state) {
  state.SetLabel(kModels[state.range(0)]);
  explodeWhole(state, modelShape(static_cast<int>(state.range(0))));
}
void BM_KernelShareModel(benchmark::State& state) {
  state.SetLabel(kModels[state.range(0)]);
  kernelShare(state, modelShape(static_cast<int>(state.range(0))));
}
void BM_SatShareModel(benchmark::State& state) {
  state.SetLabel(kModels[state.range(0)]);
  satShare(state, modelShape(static_cast<int>(state.range(0))));
}

// Faces of the plates: 6 plus the holes.
void plateSizes(benchmark::internal::Benchmark* b) {
  for (int faces : {16, 56, 206, 606, 2006}) b->Arg(faces);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}
void models(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kModels)); ++i) b->Arg(i);
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ExplodePlate)->Apply(plateSizes);
BENCHMARK(BM_KernelSharePlate)->Apply(plateSizes);
BENCHMARK(BM_SatSharePlate)->Apply(plateSizes);
BENCHMARK(BM_ExplodeModel)->Apply(models);
BENCHMARK(BM_KernelShareModel)->Apply(models);
BENCHMARK(BM_SatShareModel)->Apply(models);

BENCHMARK_MAIN();
