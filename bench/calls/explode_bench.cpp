// The explode of a whole solid into described faces.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include <memory>

#include "bench/calls/subjects.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/dbbrep.h"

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
// and angle of a cylinder or cone.
void describeFromKernel(const nbemu::Geometry& face) {
  TopTools_IndexedMapOfShape ends;
  for (int e = 1; e <= face.edgeCount(); ++e) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(face.edge(e), first, last, true);
    ends.Add(first);
    ends.Add(last);
    BRepAdaptor_Curve curve(face.edge(e));
    if (curve.GetType() == GeomAbs_Line) {
      benchmark::DoNotOptimize(curve.Value(curve.FirstParameter()));
      benchmark::DoNotOptimize(curve.Value(curve.LastParameter()));
    }
  }
  for (int v = 1; v <= ends.Extent(); ++v)
    benchmark::DoNotOptimize(BRep_Tool::Pnt(TopoDS::Vertex(ends(v))));
  BRepAdaptor_Surface surface(face.face(1), false);
  switch (surface.GetType()) {
    case GeomAbs_Plane:
      benchmark::DoNotOptimize(surface.Plane().Position());
      break;
    case GeomAbs_Cylinder:
      benchmark::DoNotOptimize(surface.Cylinder().Position());
      benchmark::DoNotOptimize(surface.Cylinder().Radius());
      break;
    case GeomAbs_Cone:
      benchmark::DoNotOptimize(surface.Cone().Position());
      benchmark::DoNotOptimize(surface.Cone().SemiAngle());
      break;
    default:
      break;
  }
}

// The kernel's route to the same answer: an entity for each face and for
// each edge of each face, and each face described from its kernel face.
void BM_Explode_Kernel(benchmark::State& state) {
  std::unique_ptr<AcDbEntity> solid(nbemu::entityForShape(subject(state)));
  const int faces = nbemu::geometryOf(*solid)->faceCount();
  for (auto _ : state) {
    for (int f = 1; f <= faces; ++f) {
      std::unique_ptr<AcDbEntity> face(
          solid->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, f)));
      for (int e = 1;; ++e) {
        std::unique_ptr<AcDbEntity> edge(
            face->subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, e)));
        if (!edge) break;
      }
      describeFromKernel(*nbemu::geometryOf(*face));
    }
  }
}

}  // namespace

BENCHMARK(BM_Explode)->Apply(smallSizes)->Apply(withModels);
BENCHMARK(BM_Explode_Kernel)->Apply(smallSizes)->Apply(withModels);

}  // namespace nbbench
