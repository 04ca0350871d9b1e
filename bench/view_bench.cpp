// The view's cost for a part of 2,000 faces (a prism over a 1,998-gon): the
// mesh and the page's data the first time, and again from the cache, set
// beside the kernel's meshing of the same shape alone.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakePrism.hxx>

#include <cmath>

#include "emulator/modeler/geometry.h"
#include "emulator/view/scene_json.h"
#include "emulator/view/shape_mesh.h"

namespace {

constexpr int kFaces = 2000;

TopoDS_Shape prism() {
  BRepBuilderAPI_MakePolygon polygon;
  const int sides = kFaces - 2;
  for (int i = 0; i < sides; ++i) {
    const double a = 2.0 * M_PI * i / sides;
    polygon.Add(gp_Pnt(100.0 * std::cos(a), 100.0 * std::sin(a), 0.0));
  }
  polygon.Close();
  const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
  return BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 10)).Shape();
}

std::string pageData(const nbemu::Geometry& geometry) {
  nbemu::ViewScene scene;
  nbemu::ViewEntity entity;
  entity.id = AcDbObjectId(0x2a2);
  entity.stack = {entity.id};
  entity.mesh = nbemu::meshOf(geometry);
  scene.entities.push_back(entity);
  return nbemu::sceneToJson(scene);
}

// A fresh copy each time: nothing meshed, nothing cached.
void BM_ViewFirstTime(benchmark::State& state) {
  const TopoDS_Shape shape = prism();
  for (auto _ : state) {
    state.PauseTiming();
    nbemu::Geometry geometry(BRepBuilderAPI_Copy(shape).Shape());
    state.ResumeTiming();
    benchmark::DoNotOptimize(pageData(geometry).size());
  }
}

void BM_ViewCached(benchmark::State& state) {
  nbemu::Geometry geometry(prism());
  pageData(geometry);
  for (auto _ : state) benchmark::DoNotOptimize(pageData(geometry).size());
}

// The kernel's cheapest route to triangles for the same shape.
void BM_KernelMeshOnly(benchmark::State& state) {
  const TopoDS_Shape shape = prism();
  for (auto _ : state) {
    state.PauseTiming();
    TopoDS_Shape copy = BRepBuilderAPI_Copy(shape).Shape();
    state.ResumeTiming();
    BRepMesh_IncrementalMesh mesh(copy, 0.28, false, 0.35, false);
    benchmark::DoNotOptimize(mesh.IsDone());
  }
}

}  // namespace

BENCHMARK(BM_ViewFirstTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelMeshOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
