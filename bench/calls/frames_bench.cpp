// The insert face at an edge and the placement by two edges.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/calls/subjects.h"

namespace nbbench {
namespace {

// ---- Insert face at an edge given by point (mode 3), its first face accepted ---
void BM_SelectInsertFace(benchmark::State& state) {
  Host host(subject(state));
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
  Host host(subject(state));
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

}  // namespace

BENCHMARK(BM_SelectInsertFace)->Apply(sizes);
BENCHMARK(BM_SelectInsertFace_Kernel)->Apply(sizes);
BENCHMARK(BM_SelectPlacement)->Apply(sizes);
BENCHMARK(BM_SelectPlacement_Kernel)->Apply(sizes);

}  // namespace nbbench
