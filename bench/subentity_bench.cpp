// The cost of making an entity for every face and edge subentity of a solid,
// against the solid's size: a prism over an n-gon has n + 2 faces and 3n
// edges. It must grow linearly.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>

#include <cmath>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "host/dbbrep.h"

namespace {

AcDb3dSolid* prism(int sides) {
  BRepBuilderAPI_MakePolygon polygon;
  for (int i = 0; i < sides; ++i) {
    const double a = 2.0 * M_PI * i / sides;
    polygon.Add(gp_Pnt(100.0 * std::cos(a), 100.0 * std::sin(a), 0.0));
  }
  polygon.Close();
  const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
  auto* solid = new AcDb3dSolid();
  nbemu::geometryOf(*solid)->setShape(BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 10)).Shape());
  return solid;
}

void enumerate(const AcDb3dSolid& solid, AcDb::SubentType type, int count) {
  for (int i = 1; i <= count; ++i) {
    AcDbEntity* sub = solid.subentPtr(AcDbFullSubentPath(type, i));
    benchmark::DoNotOptimize(sub);
    delete sub;
  }
}

void BM_EnumerateSubentities(benchmark::State& state) {
  AcDb3dSolid* solid = prism(static_cast<int>(state.range(0)) - 2);
  const int faces = nbemu::geometryOf(*solid)->faceCount();  // the maps are built here, once
  const int edges = nbemu::geometryOf(*solid)->edgeCount();
  for (auto _ : state) {
    enumerate(*solid, AcDb::kFaceSubentType, faces);
    enumerate(*solid, AcDb::kEdgeSubentType, edges);
  }
  state.SetComplexityN(faces + edges);
  state.counters["faces"] = faces;
  delete solid;
}

}  // namespace

BENCHMARK(BM_EnumerateSubentities)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
