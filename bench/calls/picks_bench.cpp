// Face and edge picks at a typed point, the first pick on a solid and the
// adding of a solid, which builds what picks use.
#include <benchmark/benchmark.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <memory>
#include <string>
#include <vector>

#include "bench/calls/subjects.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/dbbrep.h"

namespace nbbench {
namespace {

// ---- Face pick at a typed point inside the top face (between holes) -----------
void BM_SelectFace(benchmark::State& state) {
  Host host(subject(state));
  if (!host.ok) return state.SkipWithError("module not loaded");
  // One call first: what the first pick builds is timed in FirstSelectFace.
  host.eval("(queue-answers \"10.5,10,2\")");
  host.eval("(nb_arx_select_face)");
  int k = 0;
  for (auto _ : state) {
    // A new point each time: a pick at the same point would be reused.
    host.eval("(queue-answers \"" + point(10.0 + 1e-4 * (k++ % 1000), 10.0, 2.0) + "\")");
    if (host.eval("(nb_arx_select_face)").isNil()) return state.SkipWithError("no face");
  }
}
void BM_SelectFace_Kernel(benchmark::State& state) {
  const TopoDS_Shape& shape = subject(state);
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, TopAbs_FACE, map);
  std::vector<Bnd_Box> boxes(static_cast<std::size_t>(map.Extent()));
  for (int i = 1; i <= map.Extent(); ++i) BRepBndLib::Add(map(i), boxes[i - 1], false);
  int k = 0;
  for (auto _ : state) {
    const gp_Pnt p(10.0 + 1e-4 * (k++ % 1000), 10.0, 2.0);
    int found = 0;
    for (int i = 1; i <= map.Extent() && !found; ++i) {
      if (boxes[i - 1].IsOut(p)) continue;
      const TopoDS_Face& face = TopoDS::Face(map(i));
      GeomAPI_ProjectPointOnSurf proj(p, BRep_Tool::Surface(face));
      if (proj.NbPoints() == 0 || proj.LowerDistance() > 0.1) continue;
      double u, v;
      proj.LowerDistanceParameters(u, v);
      BRepClass_FaceClassifier c(face, gp_Pnt2d(u, v), BRep_Tool::Tolerance(face));
      if (c.State() == TopAbs_IN) found = i;
    }
    if (!found) return state.SkipWithError("no face");
  }
}

// ---- The first click on a solid just added to the drawing ---------------------------
// Adding the solid builds its maps and boxes (timed as AddSolid); the first
// pick then finds them made.
void BM_FirstSelectFace(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(subject(state));
    host->eval("(queue-answers \"10,10,2\")");
    state.ResumeTiming();
    if (host->eval("(nb_arx_select_face)").isNil()) return state.SkipWithError("no face");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
void BM_FirstSelectFace_Kernel(benchmark::State& state) {
  BM_SelectFace_Kernel(state);
}
void BM_AddSolid(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(TopoDS_Shape());
    AcDbEntity* entity = nbemu::entityForShape(subject(state));
    state.ResumeTiming();
    AcDbObjectId id;
    host->session.database().addEntity(*host->session.database().modelSpace(), entity, id);
    entity->close();
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
// The kernel's boxes of every face and edge.
void BM_AddSolid_Kernel(benchmark::State& state) {
  const TopoDS_Shape& shape = subject(state);
  for (auto _ : state) {
    TopTools_IndexedMapOfShape faceMap, edgeMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap);
    for (const TopTools_IndexedMapOfShape* map : {&faceMap, &edgeMap})
      for (int i = 1; i <= map->Extent(); ++i) {
        Bnd_Box box;
        BRepBndLib::Add((*map)(i), box, false);
        benchmark::DoNotOptimize(box);
      }
  }
}

// ---- Edge pick on the plate's front top edge --------------------------------------
void BM_SelectEdge(benchmark::State& state) {
  Host host(subject(state));
  if (!host.ok) return state.SkipWithError("module not loaded");
  int k = 0;
  for (auto _ : state) {
    host.eval("(queue-answers \"" + point(5.0 + 1e-4 * (k++ % 1000), 0.0, 2.0) + "\")");
    if (host.eval("(nb_arx_select_edge)").isNil()) return state.SkipWithError("no edge");
  }
}
}  // namespace

// The kernel's route to the edge at a point: boxes, then the distance to
// the edges in range.
void edgeKernel(benchmark::State& state) {
  const TopoDS_Shape& shape = subject(state);
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, TopAbs_EDGE, map);
  std::vector<Bnd_Box> boxes(static_cast<std::size_t>(map.Extent()));
  for (int i = 1; i <= map.Extent(); ++i) {
    BRepBndLib::Add(map(i), boxes[i - 1], false);
    boxes[i - 1].Enlarge(0.1);
  }
  int k = 0;
  for (auto _ : state) {
    const gp_Pnt p(5.0 + 1e-4 * (k++ % 1000), 0.0, 2.0);
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(p);
    int found = 0;
    for (int i = 1; i <= map.Extent() && !found; ++i) {
      if (boxes[i - 1].IsOut(p)) continue;
      BRepExtrema_DistShapeShape d(vertex, map(i));
      if (d.IsDone() && d.Value() <= 0.1) found = i;
    }
    if (!found) return state.SkipWithError("no edge");
  }
}
namespace {

void BM_SelectEdge_Kernel(benchmark::State& state) {
  edgeKernel(state);
}

}  // namespace

BENCHMARK(BM_SelectFace)->Apply(sizes);
BENCHMARK(BM_SelectFace_Kernel)->Apply(sizes);
BENCHMARK(BM_FirstSelectFace)->Apply(smallSizes);
BENCHMARK(BM_FirstSelectFace_Kernel)->Apply(smallSizes);
BENCHMARK(BM_AddSolid)->Apply(sizes);
BENCHMARK(BM_AddSolid_Kernel)->Apply(sizes);
BENCHMARK(BM_SelectEdge)->Apply(sizes);
BENCHMARK(BM_SelectEdge_Kernel)->Apply(sizes);

}  // namespace nbbench
