// The calculation functions called as LISP calls them, through the host's
// whole round trip (arguments to result buffers, dispatch, value back to
// LISP), against the same arithmetic inline.
#include <benchmark/benchmark.h>

#include <cmath>

#include "emulator/core/session.h"

namespace lisp = nbemu::lisp;

namespace {

// The module is loaded as the Host is built, before any timing loop starts, so its load time is in
// no result. app belongs to the session beside it and must not be used once the Host is gone.
struct Host {
  nbemu::Session session;
  nbemu::Application* app;
  Host() { app = session.applications().load(NB_MODULE_DIR "/nb_arx14.so"); }
};

void BM_XpolarThroughTheHost(benchmark::State& state) {
  Host host;
  if (!host.app) {
    state.SkipWithError("module not loaded");
    return;
  }
  // The values are built once and handed to invoke again on each pass, so making them is not
  // timed.
  std::vector<lisp::Value> args = {lisp::makeReal(1.0), lisp::makeReal(2.0), lisp::makeReal(0.5)};
  for (auto _ : state)
    benchmark::DoNotOptimize(host.session.applications().invoke(host.app, 11, args));
}
BENCHMARK(BM_XpolarThroughTheHost);

void BM_XpolarFromLispText(benchmark::State& state) {
  Host host;
  for (auto _ : state)
    benchmark::DoNotOptimize(host.session.lisp().evalText("(nb_ads_xpolar 1.0 2.0 0.5)", "bench"));
}
BENCHMARK(BM_XpolarFromLispText);

void BM_UnitVectorThroughTheHost(benchmark::State& state) {
  Host host;
  // One argument that is itself a list of three reals, not three arguments. The vector (3, 0, 4)
  // has length 5.
  std::vector<lisp::Value> args = {
      lisp::makeList({lisp::makeReal(3.0), lisp::makeReal(0.0), lisp::makeReal(4.0)})};
  for (auto _ : state)
    benchmark::DoNotOptimize(host.session.applications().invoke(host.app, 13, args));
}
BENCHMARK(BM_UnitVectorThroughTheHost);

void BM_XpolarInline(benchmark::State& state) {
  double x = 1.0, y = 2.0, a = 0.5;
  for (auto _ : state) {
    // Passing x and a through here on each pass keeps the compiler from taking them as constants
    // and working out the cosine and sine ahead of the loop. The result is about 0.8776 - 0.9589 =
    // -0.0813.
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(a);
    double r = x * std::cos(a) - y * std::sin(a);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_XpolarInline);

}  // namespace

BENCHMARK_MAIN();
