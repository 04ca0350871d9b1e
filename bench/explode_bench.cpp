// nb_arx_explode on solids from tens to thousands of faces: plates with a
// grid of holes (half their faces curved, each written to SAT and read back)
// and the shared models. The whole call through the host is timed, and
// apart from it the two shares that are not the module's own:
//   kernel  the subentity entities: each face once, each face's edges three
//           times (the collection, the points, the straight edges);
//   sat     each curved face written as SAT to the file and read back,
//           and apart the text, the file and the reading of each face,
//           and the export command run by a module beside its file alone;
// The module's own share is whole - kernel - sat. Each must grow linearly
// with the face count (the Complexity fits).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/calls/subjects.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/subentity_factory.h"
#include "emulator/sat/sat_file.h"
#include "emulator/sat/sat_writer.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "solid/cone_surface_reader.h"

namespace lisp = nbemu::lisp;

namespace {

using nbbench::Host;

void explodeWhole(benchmark::State& state, const TopoDS_Shape& shape) {
  std::size_t groups = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(shape);
    if (!host->ok) {
      state.SkipWithError("module not loaded");
      return;
    }
    state.ResumeTiming();
    lisp::Value result = host->eval("(nb_arx_explode plate)");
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

// The curved faces of a shape: the ones explode writes to SAT.
std::vector<TopoDS_Shape> curvedFaces(const TopoDS_Shape& shape) {
  nbemu::Geometry geometry(shape);
  std::vector<TopoDS_Shape> curved;
  for (int f = 1; f <= geometry.faceCount(); ++f)
    if (!nbemu::isPlanar(geometry.face(f))) curved.push_back(geometry.face(f));
  return curved;
}

// Which steps of one export and read-back are timed.
enum class SatSteps { All, Text, File, Read };

// The SAT share: each curved face written to the file and read back, or
// one step of that alone: the text, the file replaced with a text made
// beforehand, or the file read back. The writer remembers only the last
// shape it wrote, so a round of two faces or more makes every text anew.
void satShare(benchmark::State& state, const TopoDS_Shape& shape, SatSteps steps) {
  nbemu::Session session;  // the reader's result buffers
  const std::vector<TopoDS_Shape> curved = curvedFaces(shape);
  if (curved.empty()) return state.SkipWithError("no curved face");
  const std::string path = nbbench::callsInstallFolder() + "nb_sat.sat";
  std::vector<std::string> texts;
  for (const TopoDS_Shape& face : curved) {
    std::string error;
    texts.push_back(nbemu::sat::writeSat({face}, error).value_or(""));
  }
  std::string text;  // one buffer, as ACISOUT has
  for (auto _ : state) {
    for (std::size_t i = 0; i < curved.size(); ++i) {
      std::string error;
      bool ok = true;
      if (steps == SatSteps::All || steps == SatSteps::Text) {
        ok = nbemu::sat::writeSat({curved[i]}, text, error);
        if (ok && steps == SatSteps::All) ok = nbemu::sat::replaceFile(path, text, error);
      } else if (steps == SatSteps::File) {
        ok = nbemu::sat::replaceFile(path, texts[i], error);
      }
      if (!ok) return state.SkipWithError(error.c_str());
      if (steps == SatSteps::All || steps == SatSteps::Read)
        ads_relrb(nb::readConeSurfaces(path.c_str()));
    }
  }
  state.counters["curved"] = static_cast<double>(curved.size());
  // Seconds of CPU per curved face ("u": microseconds).
  state.counters["per_face"] = benchmark::Counter(
      static_cast<double>(curved.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What an export costs on top of its file: ACISOUT run by a module with
// ads_command on one curved face (its text written once, then kept by the
// writer), beside the file replaced with that same text alone.
void satCommand(benchmark::State& state, bool command) {
  const std::vector<TopoDS_Shape> curved = curvedFaces(nbbench::plate(16));
  if (curved.empty()) return state.SkipWithError("no curved face");
  Host host(curved.front());
  if (!host.ok) return state.SkipWithError("module not loaded");
  const lisp::Value face = host.session.lisp().getVariable("plate");
  const ads_name name = {face.ename()[0], face.ename()[1]};
  const std::string path = nbbench::callsInstallFolder() + "nb_sat.sat";
  std::string error;
  const std::string text = nbemu::sat::writeSat({curved.front()}, error).value_or("");
  for (auto _ : state) {
    const bool ok = command ? ads_command(RTSTR, "_.ACISOUT", RTENAME, name, RTSTR, "", RTSTR,
                                          path.c_str(), 0) == RTNORM
                            : nbemu::sat::replaceFile(path, text, error);
    if (!ok) return state.SkipWithError("not written");
  }
}
void BM_SatCommand(benchmark::State& state) {
  satCommand(state, true);
}
void BM_SatCommandFile(benchmark::State& state) {
  satCommand(state, false);
}

void BM_ExplodePlate(benchmark::State& state) {
  explodeWhole(state, nbbench::plate(static_cast<int>(state.range(0))));
  state.SetComplexityN(state.range(0));
}
void BM_KernelSharePlate(benchmark::State& state) {
  kernelShare(state, nbbench::plate(static_cast<int>(state.range(0))));
  state.SetComplexityN(state.range(0));
}
void BM_SatSharePlate(benchmark::State& state) {
  satShare(state, nbbench::plate(static_cast<int>(state.range(0))), SatSteps::All);
  state.SetComplexityN(state.range(0));
}
void BM_SatTextPlate(benchmark::State& state) {
  satShare(state, nbbench::plate(static_cast<int>(state.range(0))), SatSteps::Text);
}
void BM_SatFilePlate(benchmark::State& state) {
  satShare(state, nbbench::plate(static_cast<int>(state.range(0))), SatSteps::File);
}
void BM_SatReadPlate(benchmark::State& state) {
  satShare(state, nbbench::plate(static_cast<int>(state.range(0))), SatSteps::Read);
}

void BM_ExplodeModel(benchmark::State& state) {
  state.SetLabel(nbbench::sharedModelName(static_cast<int>(state.range(0))));
  explodeWhole(state, nbbench::sharedModel(static_cast<int>(state.range(0))));
}
void BM_KernelShareModel(benchmark::State& state) {
  state.SetLabel(nbbench::sharedModelName(static_cast<int>(state.range(0))));
  kernelShare(state, nbbench::sharedModel(static_cast<int>(state.range(0))));
}
void BM_SatShareModel(benchmark::State& state) {
  state.SetLabel(nbbench::sharedModelName(static_cast<int>(state.range(0))));
  satShare(state, nbbench::sharedModel(static_cast<int>(state.range(0))), SatSteps::All);
}

// Faces of the plates: 6 plus the holes.
void plateSizes(benchmark::internal::Benchmark* b) {
  for (int faces : {16, 56, 206, 606, 2006}) b->Arg(faces);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}
void models(benchmark::internal::Benchmark* b) {
  for (int number = 1; number <= nbbench::sharedModelCount(); ++number) b->Arg(number);
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ExplodePlate)->Apply(plateSizes);
BENCHMARK(BM_KernelSharePlate)->Apply(plateSizes);
BENCHMARK(BM_SatSharePlate)->Apply(plateSizes);
BENCHMARK(BM_SatTextPlate)->Arg(2006)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SatFilePlate)->Arg(2006)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SatReadPlate)->Arg(2006)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SatCommand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SatCommandFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExplodeModel)->Apply(models);
BENCHMARK(BM_KernelShareModel)->Apply(models);
BENCHMARK(BM_SatShareModel)->Apply(models);

BENCHMARK_MAIN();
