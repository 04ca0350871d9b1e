// The explode of a whole solid into described faces.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/calls/subjects.h"

namespace nbbench {
namespace {

// ---- Explode ---------------------------------------------------------------------------
void BM_Explode(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(subject(state));
    state.ResumeTiming();
    if (host->eval("(nb_arx_explode plate)").isNil()) return state.SkipWithError("nothing");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
void BM_Explode_Kernel(benchmark::State& state) {
  subentityKernel(state);
}

}  // namespace

BENCHMARK(BM_Explode)->Apply(smallSizes);
BENCHMARK(BM_Explode_Kernel)->Apply(smallSizes);

}  // namespace nbbench
