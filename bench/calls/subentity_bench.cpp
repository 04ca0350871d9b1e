// Subentity entities for every face and edge, and the description of a face
// (a region, or a body through the SAT file).
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/calls/kernel_kinds.h"
#include "bench/calls/subjects.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/dbbrep.h"

namespace nbbench {

int describeFaceAndEdges(const TopoDS_Face& face) {
  benchmark::DoNotOptimize(surfaceType(face));
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(face, TopAbs_EDGE, edges);
  for (int e = 1; e <= edges.Extent(); ++e) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(e));
    const GeomAbs_CurveType type = curveType(edge);
    if (type == GeomAbs_Circle) {
      TopoDS_Vertex first, last;
      TopExp::Vertices(edge, first, last);
      benchmark::DoNotOptimize(first.IsSame(last));  // a circle, else an arc
    }
    benchmark::DoNotOptimize(type);
  }
  return edges.Extent();
}

void subentityKernel(benchmark::State& state) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(subject(state), TopAbs_FACE, faces);
  for (auto _ : state) {
    int edges = 0;
    for (int f = 1; f <= faces.Extent(); ++f) edges += describeFaceAndEdges(TopoDS::Face(faces(f)));
    benchmark::DoNotOptimize(edges);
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

// ---- The description of a face: a region, or a body (cone surfaces) ---------------
// The first face of the subject that makes a region (planar) or a body; 0
// when it has none.
int firstFace(const TopoDS_Shape& shape, bool planar) {
  std::unique_ptr<AcDbEntity> solid(nbemu::entityForShape(shape));
  const int n = nbemu::geometryOf(*solid)->faceCount();
  for (int f = 1; f <= n; ++f)
    if (nbemu::isPlanar(nbemu::geometryOf(*solid)->face(f)) == planar) return f;
  return 0;
}

// nb_ras on the copy of that face that nb_getsubent made.
void ras(benchmark::State& state, bool planar) {
  const int index = firstFace(subject(state), planar);
  if (index == 0) return state.SkipWithError(planar ? "no planar face" : "no curved face");
  Host host(subject(state));
  if (!host.ok) return state.SkipWithError("module not loaded");
  host.eval("(setq face (car (nth " + std::to_string(index - 1) +
            " (cadr (nb_getsubent plate)))))");
  for (auto _ : state)
    if (host.eval("(nb_ras face)").isNil()) return state.SkipWithError("no description");
}

// A coordinate rounded to six decimals as the description gives it.
double sixDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return std::strtod(text, nullptr);
}

// The kernel's route to the same description: the face's distinct vertices
// (the edges' end points) rounded, its surface (the plane with its origin
// at the first vertex of the outer wire, or the cone and cylinder
// parameters), and each straight edge's end point and the vector to its
// start.
void rasKernel(benchmark::State& state, bool planar) {
  const int index = firstFace(subject(state), planar);
  if (index == 0) return state.SkipWithError(planar ? "no planar face" : "no curved face");
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(subject(state), TopAbs_FACE, faces);
  const TopoDS_Face face = TopoDS::Face(faces(index));
  for (auto _ : state) {
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
    for (int v = 1; v <= vertices.Extent(); ++v) {
      const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(v)));
      benchmark::DoNotOptimize(sixDecimals(p.X()) + sixDecimals(p.Y()) + sixDecimals(p.Z()));
    }
    BRepAdaptor_Surface surface(face, false);
    if (planar) {
      const gp_Pln plane = surface.Plane();
      gp_Dir normal = plane.Axis().Direction();
      if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
      TopExp_Explorer first(BRepTools::OuterWire(face), TopAbs_VERTEX);
      double u = 0, v = 0;
      if (first.More())
        ElSLib::Parameters(plane, BRep_Tool::Pnt(TopoDS::Vertex(first.Current())), u, v);
      benchmark::DoNotOptimize(ElSLib::Value(u, v, plane));
      benchmark::DoNotOptimize(normal);
    } else if (surface.GetType() == GeomAbs_Cylinder) {
      const gp_Cylinder c = surface.Cylinder();
      benchmark::DoNotOptimize(c.Position());
      benchmark::DoNotOptimize(c.Radius());
    } else if (surface.GetType() == GeomAbs_Cone) {
      const gp_Cone c = surface.Cone();
      benchmark::DoNotOptimize(c.Position());
      benchmark::DoNotOptimize(c.RefRadius() + std::sin(c.SemiAngle()) + std::cos(c.SemiAngle()));
    }
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    for (int e = 1; e <= edges.Extent(); ++e) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges(e));
      if (curveType(edge) != GeomAbs_Line) continue;
      TopoDS_Vertex start, end;
      TopExp::Vertices(edge, start, end, true);
      benchmark::DoNotOptimize(gp_Vec(BRep_Tool::Pnt(end), BRep_Tool::Pnt(start)));
    }
  }
}

void BM_Ras(benchmark::State& state) {
  ras(state, true);
}
void BM_Ras_Kernel(benchmark::State& state) {
  rasKernel(state, true);
}
void BM_RasBody(benchmark::State& state) {
  ras(state, false);
}
void BM_RasBody_Kernel(benchmark::State& state) {
  rasKernel(state, false);
}

}  // namespace

BENCHMARK(BM_Ras)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_Ras_Kernel)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_RasBody)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_RasBody_Kernel)->Apply(sizes)->Apply(withModels);
// A new host for each call: the small subjects take thirty calls, for
// times that stand still.
void subentitySizes(benchmark::internal::Benchmark* b) {
  b->Arg(10)->Arg(100);
  withModels(b);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(30);
}
void bigSubentitySizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(2000);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(20);
}

BENCHMARK(BM_GetSubent)->Apply(subentitySizes);
BENCHMARK(BM_GetSubent)->Apply(bigSubentitySizes);
BENCHMARK(BM_GetSubent_Kernel)->Apply(subentitySizes);
BENCHMARK(BM_GetSubent_Kernel)->Apply(bigSubentitySizes);

}  // namespace nbbench
