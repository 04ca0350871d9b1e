// STEP import of the shared models as IMPORT does it (the reader in a worker
// of the reader service, the shapes handed back in the kernel's binary
// format) beside the kernel's reader run in this process. The difference is the price of
// surviving a damaged file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "bench/plain_step_read.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/step_files.h"
#include "emulator/modeler/step_reader_service.h"

namespace {

const char* const kModels[] = {"small-cover-1mm.step", "turned-adapter-chamfers.step",
                               "nist-ctc01-machined.step", "feature-block-inch.step"};

std::string modelPath(int index) {
  return std::string(NB_SOURCE_DIR) + "/../shared/models/" + kModels[index];
}

void release(nbemu::modeler::ImportedNode& node) {
  for (AcDb3dSolid* solid : node.solids) delete solid;
  node.solids.clear();
  for (auto& child : node.children) release(*child.node);
}

nbemu::modeler::ImportResult contained(const std::string& path);

template <nbemu::modeler::ImportResult (*Read)(const std::string&)>
void run(benchmark::State& state) {
  const std::string path = modelPath(static_cast<int>(state.range(0)));
  state.SetLabel(kModels[state.range(0)]);
  // The reader's CPU is not the process's own: counted apart. The service
  // is made before, as the host makes it once.
  if (Read == contained) nbemu::modeler::startStepReadService();
  rusage before{};
  ::getrusage(RUSAGE_CHILDREN, &before);
  const double serviceBefore = nbemu::modeler::stepReaderCpuMs();
  for (auto _ : state) {
    nbemu::modeler::ImportResult result = Read(path);
    if (!result.root) {
      state.SkipWithError(result.error.c_str());
      break;
    }
    release(*result.root);
  }
  rusage after{};
  ::getrusage(RUSAGE_CHILDREN, &after);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  if (Read == contained)
    state.counters["child_cpu_ms"] = benchmark::Counter(
        ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime) +
            nbemu::modeler::stepReaderCpuMs() - serviceBefore,
        benchmark::Counter::kAvgIterations);
}

nbemu::modeler::ImportResult contained(const std::string& path) {
  return nbemu::modeler::importStep(path);
}

void BM_ImportInChildProcess(benchmark::State& state) {
  run<contained>(state);
}
void BM_KernelReaderInProcess(benchmark::State& state) {
  run<nbemu::modeler::readStepInThisProcess>(state);
}

// The kernel's plain reader (no document, no names), with the same healing
// settings: the part of the in-process read that is the reader's own.
void BM_PlainReaderInProcess(benchmark::State& state) {
  const std::string path = modelPath(static_cast<int>(state.range(0)));
  state.SetLabel(kModels[state.range(0)]);
  nbbench::timePlainStepRead(state, path);
}

// A small model imported by a host that holds range(1) MB of its own
// (written, as a drawing's data is): with the reader service the cost stays
// that of an empty host; NB_STEP_READER= (no service) shows what a fork of
// the host costs instead. cpu_ms is this process's CPU and its readers'.
void BM_ImportBesideHeldMemory(benchmark::State& state) {
  const std::string path = modelPath(static_cast<int>(state.range(0)));
  state.SetLabel(std::string(kModels[state.range(0)]) + " beside " +
                 std::to_string(state.range(1)) + " MB");
  std::vector<char> held(static_cast<std::size_t>(state.range(1)) << 20, 1);
  benchmark::DoNotOptimize(held.data());
  nbemu::modeler::startStepReadService();
  const auto cpuMs = [](int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    const auto ms = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
  };
  double cpu = 0;
  for (auto _ : state) {
    const double self = cpuMs(RUSAGE_SELF), children = cpuMs(RUSAGE_CHILDREN);
    const double service = nbemu::modeler::stepReaderCpuMs();
    nbemu::modeler::ImportResult result = nbemu::modeler::importStep(path);
    // The host goes on with its data, as after any import.
    for (std::size_t i = 0; i < held.size(); i += 4096) held[i] = 2;
    cpu += cpuMs(RUSAGE_SELF) - self + cpuMs(RUSAGE_CHILDREN) - children +
           nbemu::modeler::stepReaderCpuMs() - service;
    if (!result.root) return state.SkipWithError(result.error.c_str());
    release(*result.root);
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_ImportInChildProcess)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KernelReaderInProcess)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReaderInProcess)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportBesideHeldMemory)
    ->ArgsProduct({{1}, {0, 256, 1024}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
