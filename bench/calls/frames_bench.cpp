// The insert face at an edge and the placement by two edges, each beside
// the kernel's own route to the same answer. On the plates the edges are
// the front and left top edges; on the shared models the kernel finds the
// sites (bench/calls/frames_kernel.h). The repeated calls find what the
// first call on a solid builds; the First variants time that call alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/calls/frames_kernel.h"
#include "bench/calls/subjects.h"

namespace nbbench {
namespace {

const ShapeIndex& indexOf(const benchmark::State& state) {
  static std::map<int, std::unique_ptr<ShapeIndex>> made;
  std::unique_ptr<ShapeIndex>& index = made[subjectArgument(state)];
  if (!index) index = std::make_unique<ShapeIndex>(subject(state));
  return *index;
}

bool isPlate(const benchmark::State& state) {
  return subjectArgument(state) > 0;
}

// A new point for each call (a pick at the same point would be reused).
double along(int k) {
  return (k % 1000) / 1000.0;
}

std::string typed(const gp_Pnt& p) {
  return point(p.X(), p.Y(), p.Z());
}

// ---- Insert face at an edge given by point (mode 3), its first face accepted ---
std::string insertFaceCall(const EdgeSite& site, int k) {
  const gp_Pnt at = site.at(along(k));
  char text[160];
  std::snprintf(text, sizeof text, "(nb_arx_select_insert_face 3 nil nil '(%.9f %.9f %.9f))",
                at.X(), at.Y(), at.Z());
  return text;
}

bool insertFaceOnce(Host& host, const EdgeSite& site, int k) {
  host.eval("(queue-answers \"\")");
  const lisp::Value v = host.eval(insertFaceCall(site, k));
  return v.isList() && !v.isNil();
}

// The point or vector a list item holds, false for any other item.
bool xyzOf(const lisp::Value& item, gp_XYZ& xyz) {
  lisp::Value rest = item;
  double c[3];
  for (double& value : c) {
    if (!rest.isCons() || !rest.car().isNumber()) return false;
    value = rest.car().isReal() ? rest.car().asReal() : static_cast<double>(rest.car().asInt());
    rest = rest.cdr();
  }
  xyz.SetCoord(c[0], c[1], c[2]);
  return true;
}

// Whether the call's list and the kernel's route agree on the frame and
// both edges (the solid's name, seventh, is skipped).
bool sameInsertFace(Host& host, const ShapeIndex& index, const EdgeSite& site) {
  host.eval("(queue-answers \"\")");
  lisp::Value item = host.eval(insertFaceCall(site, 0));
  InsertFaceAnswer a;
  if (!kernelInsertFace(index, site.at(along(0)), a)) return false;
  const gp_XYZ want[] = {a.origin.XYZ(), a.x.XYZ(),      a.y.XYZ(),
                         a.ps.XYZ(),     a.pe.XYZ(),     a.reference.XYZ(),
                         a.first.XYZ(),  a.second.XYZ(), a.normal.XYZ()};
  int k = 0;
  for (int position = 0; position < 10; ++position, item = item.cdr()) {
    if (position == 6) continue;
    gp_XYZ got;
    if (!xyzOf(item.car(), got) || (got - want[k++]).Modulus() > 1e-6) return false;
  }
  return true;
}

void BM_SelectInsertFace(benchmark::State& state) {
  EdgeSite site;
  if (!insertFaceSite(indexOf(state), isPlate(state), site))
    return state.SkipWithError("no straight edges of planar faces");
  Host host(subject(state));
  if (!host.ok) return state.SkipWithError("module not loaded");
  if (!insertFaceOnce(host, site, 999)) return state.SkipWithError("no insert face");
  if (!sameInsertFace(host, indexOf(state), site))
    return state.SkipWithError("the kernel's route gives another insert face answer");
  int k = 0;
  for (auto _ : state)
    if (!insertFaceOnce(host, site, k++)) return state.SkipWithError("no insert face");
}
void BM_FirstSelectInsertFace(benchmark::State& state) {
  EdgeSite site;
  if (!insertFaceSite(indexOf(state), isPlate(state), site))
    return state.SkipWithError("no straight edges of planar faces");
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(subject(state));
    state.ResumeTiming();
    if (!insertFaceOnce(*host, site, 0)) return state.SkipWithError("no insert face");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
void BM_SelectInsertFace_Kernel(benchmark::State& state) {
  const ShapeIndex& index = indexOf(state);
  EdgeSite site;
  if (!insertFaceSite(index, isPlate(state), site))
    return state.SkipWithError("no straight edges of planar faces");
  int k = 0;
  for (auto _ : state) {
    InsertFaceAnswer answer;
    if (!kernelInsertFace(index, site.at(along(k++)), answer))
      return state.SkipWithError("no insert face");
    benchmark::DoNotOptimize(answer);
  }
}
void BM_FirstSelectInsertFace_Kernel(benchmark::State& state) {
  BM_SelectInsertFace_Kernel(state);
}

// ---- Placement by two edges, the distances left as they come -----------------------
bool placementOnce(Host& host, const PlacementSite& site, int k) {
  host.eval("(queue-answers \"" + typed(site.first.at(along(k))) + "\" \"" +
            typed(site.second.at(along(k))) + "\" \"" + typed(site.placement) + "\" \"\" \"\")");
  const lisp::Value v = host.eval("(nb_arx_select_placement)");
  return v.isList() && !v.isNil();
}

void BM_SelectPlacement(benchmark::State& state) {
  PlacementSite site;
  if (!placementSite(indexOf(state), isPlate(state), site))
    return state.SkipWithError("no straight edges of planar faces");
  Host host(subject(state));
  if (!host.ok) return state.SkipWithError("module not loaded");
  if (!placementOnce(host, site, 999)) return state.SkipWithError("no placement");
  int k = 0;
  for (auto _ : state)
    if (!placementOnce(host, site, k++)) return state.SkipWithError("no placement");
}
void BM_FirstSelectPlacement(benchmark::State& state) {
  PlacementSite site;
  if (!placementSite(indexOf(state), isPlate(state), site))
    return state.SkipWithError("no straight edges of planar faces");
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(subject(state));
    state.ResumeTiming();
    if (!placementOnce(*host, site, 0)) return state.SkipWithError("no placement");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
void BM_SelectPlacement_Kernel(benchmark::State& state) {
  const ShapeIndex& index = indexOf(state);
  PlacementSite site;
  if (!placementSite(index, isPlate(state), site))
    return state.SkipWithError("no straight edges of planar faces");
  int k = 0;
  for (auto _ : state) {
    PlacementAnswer answer;
    const double t = along(k++);
    if (!kernelPlacement(index, site.first.at(t), site.second.at(t), site.placement, answer))
      return state.SkipWithError("no placement");
    benchmark::DoNotOptimize(answer);
  }
}
void BM_FirstSelectPlacement_Kernel(benchmark::State& state) {
  BM_SelectPlacement_Kernel(state);
}

void firstSizes(benchmark::internal::Benchmark* b) {
  smallSizes(b);
  withModels(b);
}

}  // namespace

BENCHMARK(BM_SelectInsertFace)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_SelectInsertFace_Kernel)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_FirstSelectInsertFace)->Apply(firstSizes);
BENCHMARK(BM_FirstSelectInsertFace_Kernel)->Apply(firstSizes);
BENCHMARK(BM_SelectPlacement)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_SelectPlacement_Kernel)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_FirstSelectPlacement)->Apply(firstSizes);
BENCHMARK(BM_FirstSelectPlacement_Kernel)->Apply(firstSizes);

}  // namespace nbbench
