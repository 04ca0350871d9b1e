// The STEP import of the plates and the shared models. The import reads in
// a worker of the reader service (or a child of this process), whose CPU the
// process's own clock leaves out: the module's side reports all three as the
// counter cpu_ms, which the table takes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <STEPControl_Writer.hxx>

#include <filesystem>
#include <string>

#include "bench/calls/subjects.h"
#include "bench/plain_step_read.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/step_reader_service.h"
#include "host/dbbrep.h"

namespace nbbench {
namespace {

// ---- STEP import of the plate ---------------------------------------------------------
// The plate written once as a STEP file in the temporary folder.
std::string plateStep(int faces) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("nb_bench_plate_" + std::to_string(faces) + ".step"))
                               .string();
  if (!std::filesystem::exists(path)) {
    STEPControl_Writer writer;
    writer.Transfer(plate(faces), STEPControl_AsIs);
    const std::string partial = path + "." + std::to_string(::getpid()) + ".step";
    if (writer.Write(partial.c_str()) == IFSelect_RetDone)
      std::rename(partial.c_str(), path.c_str());
  }
  return path;
}
// A plate's file, or a shared model's.
std::string stepFile(int argument) {
  if (argument > 0) return plateStep(argument);
  return std::string(NB_SOURCE_DIR) + "/../shared/models/" + sharedModelName(-argument);
}

// CPU milliseconds spent so far by this process, or by its ended children.
double cpuMs(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_StepImport(benchmark::State& state) {
  const int argument = subjectArgument(state);
  const std::string path = stepFile(argument);
  // Made once per host, before its first import, as the host's libraries
  // are loaded before: its start-up is no import's.
  if (!nbemu::modeler::startStepReadService()) return state.SkipWithError("no reader service");
  double cpu = 0;
  for (auto _ : state) {
    const double self = cpuMs(RUSAGE_SELF), children = cpuMs(RUSAGE_CHILDREN);
    const double service = nbemu::modeler::stepReaderCpuMs();
    nbemu::modeler::ImportResult imported = nbemu::modeler::importStep(path);
    cpu += cpuMs(RUSAGE_SELF) - self + cpuMs(RUSAGE_CHILDREN) - children +
           nbemu::modeler::stepReaderCpuMs() - service;
    if (!imported.root || imported.root->solids.size() != 1)
      return state.SkipWithError(imported.error.c_str());
    state.PauseTiming();
    if (argument > 0 &&
        nbemu::geometryOf(*imported.root->solids[0])->faceCount() != subjectArgument(state))
      state.SkipWithError("faces lost");
    for (AcDb3dSolid* solid : imported.root->solids) delete solid;
    state.ResumeTiming();
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
// The kernel's plain reader, with the same healing settings.
void BM_StepImport_Kernel(benchmark::State& state) {
  timePlainStepRead(state, stepFile(subjectArgument(state)));
}

}  // namespace

// The models read in a fraction of a second: three times each.
void modelReads(benchmark::internal::Benchmark* b) {
  withModels(b);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_StepImport)->Apply(stepSizes);
BENCHMARK(BM_StepImport)->Apply(modelReads);
BENCHMARK(BM_StepImport_Kernel)->Apply(stepSizes);
BENCHMARK(BM_StepImport_Kernel)->Apply(modelReads);

}  // namespace nbbench
