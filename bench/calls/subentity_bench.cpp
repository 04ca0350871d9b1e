// Subentity entities for every face and edge, and the description of a face.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <memory>

#include "bench/calls/subjects.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/dbbrep.h"

namespace nbbench {

// The kernel's share: an entity for each face and each edge of each face.
void subentityKernel(benchmark::State& state) {
  std::unique_ptr<AcDbEntity> solid(nbemu::entityForShape(subject(state)));
  const int n = nbemu::geometryOf(*solid)->faceCount();
  for (auto _ : state) {
    for (int f = 1; f <= n; ++f) {
      std::unique_ptr<AcDbEntity> face(
          solid->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, f)));
      for (int e = 1;; ++e) {
        std::unique_ptr<AcDbEntity> edge(
            face->subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, e)));
        if (!edge) break;
      }
    }
  }
}

namespace {

// ---- Every face with its edges ------------------------------------------------------
void BM_GetSubent(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(subject(state));
    state.ResumeTiming();
    if (host->eval("(nb_getsubent plate)").isNil()) return state.SkipWithError("nothing");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
void BM_GetSubent_Kernel(benchmark::State& state) {
  subentityKernel(state);
}

// ---- The description of the top face ------------------------------------------------
void BM_Ras(benchmark::State& state) {
  Host host(subject(state));
  if (!host.ok) return state.SkipWithError("module not loaded");
  host.eval("(setq face (car (car (cadr (nb_getsubent plate)))))");
  for (auto _ : state)
    if (host.eval("(nb_ras face)").isNil()) return state.SkipWithError("no description");
}
void BM_Ras_Kernel(benchmark::State& state) {
  std::unique_ptr<AcDbEntity> solid(nbemu::entityForShape(subject(state)));
  std::unique_ptr<AcDbEntity> face(solid->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, 1)));
  for (auto _ : state) {
    // The plane and area of the face, straight from the kernel.
    GProp_GProps props;
    BRepGProp::SurfaceProperties(nbemu::geometryOf(*face)->shape(), props);
    benchmark::DoNotOptimize(props.Mass());
    benchmark::DoNotOptimize(BRepAdaptor_Surface(nbemu::geometryOf(*face)->face(1)).Plane());
  }
}

}  // namespace

BENCHMARK(BM_Ras)->Apply(sizes);
BENCHMARK(BM_Ras_Kernel)->Apply(sizes);
BENCHMARK(BM_GetSubent)->Apply(smallSizes);
BENCHMARK(BM_GetSubent_Kernel)->Apply(smallSizes);

}  // namespace nbbench
