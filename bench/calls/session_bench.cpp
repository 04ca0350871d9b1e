// A long session: trivial calls after many subentity calls.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// 200 face picks at new points on the plate's top face, after the same 300
// calls: the entities they left in the drawing must not slow a pick.
void picks(benchmark::State& state, int getsubents) {
  Host host(plate(16));
  if (!host.ok) return state.SkipWithError("module not loaded");
  for (int i = 0; i < getsubents; ++i) host.eval("(nb_getsubent plate)");
  std::vector<std::string> answers;
  for (int k = 0; k < 200; ++k)
    answers.push_back("(queue-answers \"" + point(10.0 + 1e-4 * k, 10.0, 2.0) + "\")");
  for (auto _ : state)
    for (const std::string& answer : answers) {
      host.eval(answer);
      if (host.eval("(nb_arx_select_face)").isNil()) return state.SkipWithError("no face");
    }
}
void BM_PicksAfter300GetSubent(benchmark::State& state) {
  picks(state, 300);
}
void BM_PicksAfter300GetSubent_Kernel(benchmark::State& state) {
  picks(state, 0);  // the same on a fresh drawing
}

}  // namespace

BENCHMARK(BM_PicksAfter300GetSubent)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PicksAfter300GetSubent_Kernel)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_TrivialAfter300GetSubent)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_TrivialAfter300GetSubent_Kernel)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace nbbench
