// A long session: trivial calls after many subentity calls.
#include <benchmark/benchmark.h>

#include "bench/calls/subjects.h"

namespace nbbench {
namespace {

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

}  // namespace

BENCHMARK(BM_TrivialAfter300GetSubent)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_TrivialAfter300GetSubent_Kernel)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace nbbench
