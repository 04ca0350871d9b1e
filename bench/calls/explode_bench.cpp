// The explode of a whole solid into described faces.
#include <benchmark/benchmark.h>

#include <BRep_Tool.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <memory>

#include "bench/calls/kernel_kinds.h"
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

// What a face's description holds, straight from the kernel: the distinct
// edge ends, the straight edges' ends, and the plane, or the axis, radius
// and angle of a cylinder or cone; and on the way the kind of each edge and
// of the face (what their copies become).
void describeFromKernel(const TopoDS_Face& face) {
  TopTools_IndexedMapOfShape edges, ends;
  TopExp::MapShapes(face, TopAbs_EDGE, edges);
  for (int e = 1; e <= edges.Extent(); ++e) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(e));
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last, true);
    ends.Add(first);
    ends.Add(last);
    // The kind of entity the edge's copy becomes; a straight edge's ends.
    const GeomAbs_CurveType type = curveType(edge);
    if (type == GeomAbs_Circle) benchmark::DoNotOptimize(first.IsSame(last));
    if (type == GeomAbs_Line) {
      benchmark::DoNotOptimize(BRep_Tool::Pnt(first));
      benchmark::DoNotOptimize(BRep_Tool::Pnt(last));
    }
  }
  for (int v = 1; v <= ends.Extent(); ++v)
    benchmark::DoNotOptimize(BRep_Tool::Pnt(TopoDS::Vertex(ends(v))));
  // The surface's own placement, moved where the face puts it.
  TopLoc_Location location;
  const Handle(Geom_Surface) surface = basisSurface(face, location);
  switch (surfaceType(surface)) {
    case GeomAbs_Plane:
      benchmark::DoNotOptimize(
          Handle(Geom_ElementarySurface)::DownCast(surface)->Position().Transformed(location));
      break;
    case GeomAbs_Cylinder:
      benchmark::DoNotOptimize(
          Handle(Geom_ElementarySurface)::DownCast(surface)->Position().Transformed(location));
      benchmark::DoNotOptimize(Handle(Geom_CylindricalSurface)::DownCast(surface)->Radius());
      break;
    case GeomAbs_Cone:
      benchmark::DoNotOptimize(
          Handle(Geom_ElementarySurface)::DownCast(surface)->Position().Transformed(location));
      benchmark::DoNotOptimize(Handle(Geom_ConicalSurface)::DownCast(surface)->SemiAngle());
      break;
    default:
      break;
  }
}

// The kernel's route to the same answer: each face of the solid (numbered
// beforehand, as the host numbers a solid's faces when it is added) and
// each of its edges told by kind, as the copies become regions or bodies
// and lines or arcs, and each face described from its kernel face.
void BM_Explode_Kernel(benchmark::State& state) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(subject(state), TopAbs_FACE, faces);
  for (auto _ : state) {
    for (int f = 1; f <= faces.Extent(); ++f) {
      describeFromKernel(TopoDS::Face(faces(f)));
    }
  }
}

}  // namespace

BENCHMARK(BM_Explode)->Apply(smallSizes)->Apply(withModels);
BENCHMARK(BM_Explode_Kernel)->Apply(smallSizes)->Apply(withModels);

}  // namespace nbbench
