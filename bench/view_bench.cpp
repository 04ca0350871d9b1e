// What the view costs: the transcript's line of what is lit, the page's
// scene and a picture, on plates with a grid of holes (10 to 2,000 faces), each beside the
// kernel's cheapest route to the same answer (BM_X beside BM_X_Kernel; the
// table at the end gives the ratio); and the mesh and the page's data for a
// prism of 2,000 faces, first and from the cache, beside the kernel's
// meshing alone.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/calls/subjects.h"
#include "emulator/modeler/geometry.h"
#include "emulator/picking/point_text.h"
#include "emulator/view/face_candidates.h"
#include "emulator/view/lit_line.h"
#include "emulator/view/scene_json.h"
#include "emulator/view/shape_mesh.h"
#include "emulator/view/snapshot.h"
#include "emulator/view/view_scene.h"

namespace nbbench {
namespace {

// ---- The subjects -------------------------------------------------------------------

// The plate's face with the most loops (the top, with every hole) and a
// face of four edges (the front).
int holedFace(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  int best = 1, most = 0;
  for (int i = 1; i <= faces.Extent(); ++i) {
    int loops = 0;
    for (TopExp_Explorer w(faces(i), TopAbs_WIRE); w.More(); w.Next()) ++loops;
    if (loops > most) most = loops, best = i;
  }
  return best;
}
int plainFace(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) {
    int edges = 0;
    for (TopExp_Explorer e(faces(i), TopAbs_EDGE); e.More(); e.Next()) ++edges;
    if (edges == 4 && BRepAdaptor_Surface(TopoDS::Face(faces(i))).GetType() == GeomAbs_Plane)
      return i;
  }
  return 1;
}
TopoDS_Face faceOf(const TopoDS_Shape& shape, int index) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  return TopoDS::Face(faces(index));
}

AcDbObjectId plateId(Host& host) {
  const auto name = host.eval("plate").ename();
  const ads_name n = {name[0], name[1]};
  return host.session.database().idOf(n);
}

void lightFace(Host& host, int face) {
  const AcDbObjectId id = plateId(host);
  host.session.display().highlight(id, AcDbFullSubentPath(id, AcDb::kFaceSubentType, face));
}

// The point the line names, in the plate's coordinates (the world's).
std::optional<gp_Pnt> namedPoint(const std::string& line) {
  const std::size_t at = line.rfind(" at ");
  if (at == std::string::npos) return std::nullopt;
  std::optional<AcGePoint3d> p = nbemu::parsePointText(line.substr(at + 4));
  if (!p) return std::nullopt;
  return gp_Pnt(p->x, p->y, p->z);
}

// ---- The lit line, once the face has been lit before -------------------------------
void BM_LitLine(benchmark::State& state) {
  Host host(subject(state));
  if (!host.ok) return state.SkipWithError("module not loaded");
  lightFace(host, holedFace(subject(state)));
  if (!namedPoint(nbemu::litLine(host.session))) return state.SkipWithError("no point");
  for (auto _ : state) benchmark::DoNotOptimize(nbemu::litLine(host.session).size());
}
// The kind from the face's adaptor and the face's classifier, made
// beforehand, asked at the point named.
void BM_LitLine_Kernel(benchmark::State& state) {
  Host host(subject(state));
  const int index = holedFace(subject(state));
  lightFace(host, index);
  std::optional<gp_Pnt> p = namedPoint(nbemu::litLine(host.session));
  if (!p) return state.SkipWithError("no point");
  const TopoDS_Face face = faceOf(subject(state), index);
  GeomAPI_ProjectPointOnSurf onto(*p, BRep_Tool::Surface(face));
  if (onto.NbPoints() == 0) return state.SkipWithError("point off the surface");
  double u = 0, v = 0;
  onto.LowerDistanceParameters(u, v);
  BRepTopAdaptor_FClass2d classifier(face, BRep_Tool::Tolerance(face));
  for (auto _ : state) {
    benchmark::DoNotOptimize(BRepAdaptor_Surface(face, false).GetType());
    if (classifier.Perform(gp_Pnt2d(u, v)) != TopAbs_IN) return state.SkipWithError("outside");
  }
}

// ---- The lit line the first time, on a part just added ---------------------------
// The face with every hole is sampled over its parameters.
void litFirstTime(benchmark::State& state, int (*which)(const TopoDS_Shape&)) {
  const int index = which(subject(state));
  // The hosts go after the loop: the allocator's tidying up after one is
  // not charged to the next.
  std::vector<std::unique_ptr<Host>> hosts;
  for (auto _ : state) {
    state.PauseTiming();
    hosts.push_back(std::make_unique<Host>(BRepBuilderAPI_Copy(subject(state)).Shape()));
    Host& host = *hosts.back();
    lightFace(host, index);
    state.ResumeTiming();
    if (!namedPoint(nbemu::litLine(host.session))) return state.SkipWithError("no point");
  }
}
void BM_LitHoledFaceFirst(benchmark::State& state) {
  litFirstTime(state, holedFace);
}
// The kernel's mesh of a copy of the face alone, with the kind.
void meshAlone(benchmark::State& state, const TopoDS_Face& face) {
  const double deflection = nbemu::meshDeflection(nbemu::Geometry(subject(state)));
  for (auto _ : state) {
    state.PauseTiming();
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(face, true, false).Shape();
    state.ResumeTiming();
    benchmark::DoNotOptimize(BRepAdaptor_Surface(face, false).GetType());
    BRepMesh_IncrementalMesh mesh(copy, deflection, false, 0.35, false);
    benchmark::DoNotOptimize(mesh.IsDone());
  }
}

// The same route as the view's: a face of few edges (the smallest plate's)
// meshed alone; else the kind, then the face's classifier built and asked
// at the middles of ever finer grids over its parameters until one is
// inside.
void BM_LitHoledFaceFirst_Kernel(benchmark::State& state) {
  const TopoDS_Face face = faceOf(subject(state), holedFace(subject(state)));
  int edges = 0;
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) ++edges;
  if (edges <= nbemu::kMostEdgesMeshed) return meshAlone(state, face);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BRepAdaptor_Surface(face, false).GetType());
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepTopAdaptor_FClass2d classifier(face, BRep_Tool::Tolerance(face));
    bool found = false;
    for (int n = 1; n <= 64 && !found; n *= 2)
      for (int k = 0; k < n * n && !found; ++k)
        found = classifier.Perform(gp_Pnt2d(u0 + (u1 - u0) * (k % n + 0.5) / n,
                                            v0 + (v1 - v0) * (k / n + 0.5) / n)) == TopAbs_IN;
    if (!found) return state.SkipWithError("nothing inside");
  }
}

// A face of four edges is meshed alone.
void BM_LitPlainFaceFirst(benchmark::State& state) {
  litFirstTime(state, plainFace);
}
void BM_LitPlainFaceFirst_Kernel(benchmark::State& state) {
  meshAlone(state, faceOf(subject(state), plainFace(subject(state))));
}

// ---- The page's scene of a part just added: its mesh and the page's data -----------
void BM_PageScene(benchmark::State& state) {
  std::vector<std::unique_ptr<Host>> hosts;  // as in litFirstTime
  for (auto _ : state) {
    state.PauseTiming();
    hosts.push_back(std::make_unique<Host>(BRepBuilderAPI_Copy(subject(state)).Shape()));
    state.ResumeTiming();
    const nbemu::ViewScene scene = nbemu::collectScene(hosts.back()->session);
    benchmark::DoNotOptimize(nbemu::sceneToJson(scene).size());
  }
}
// The kernel's mesh of the faces with the same mesher and parameters, and
// the polyline of each edge.
void BM_PageScene_Kernel(benchmark::State& state) {
  const nbemu::Geometry measured(subject(state));
  const double deflection = nbemu::meshDeflection(measured);
  for (auto _ : state) {
    state.PauseTiming();
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(subject(state)).Shape();
    state.ResumeTiming();
    BRepMesh_IncrementalMesh mesh;
    mesh.SetShape(copy);
    IMeshTools_Parameters& parameters = mesh.ChangeParameters();
    parameters.Deflection = deflection;
    parameters.Angle = 0.35;
    parameters.InParallel = true;
    parameters.MeshAlgo = IMeshTools_MeshAlgoType_Delabella;
    Handle(BRepMesh_Context) context = new BRepMesh_Context(parameters.MeshAlgo);
    context->SetModelHealer(Handle(IMeshTools_ModelAlgo)());
    mesh.Perform(context);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(copy, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
      BRepAdaptor_Curve curve(TopoDS::Edge(edges(i)));
      GCPnts_TangentialDeflection points(curve, 0.15, deflection, 2);
      benchmark::DoNotOptimize(points.NbPoints());
    }
  }
}

// ---- A picture of a part just added ------------------------------------------------
void BM_Snapshot(benchmark::State& state) {
  const std::string path = callsInstallFolder() + "/view_bench.png";
  std::vector<std::unique_ptr<Host>> hosts;  // as in litFirstTime
  for (auto _ : state) {
    state.PauseTiming();
    hosts.push_back(std::make_unique<Host>(BRepBuilderAPI_Copy(subject(state)).Shape()));
    state.ResumeTiming();
    std::string error;
    if (!nbemu::writeSnapshot(hosts.back()->session, path, error))
      return state.SkipWithError(error.c_str());
  }
}
// What the kernel does of it: the scene's mesh.
void BM_Snapshot_Kernel(benchmark::State& state) {
  BM_PageScene_Kernel(state);
}

void plates(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000, 2000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
void platesFew(benchmark::internal::Benchmark* b) {
  plates(b);
  b->Iterations(3);
}

BENCHMARK(BM_LitLine)->Apply(plates);
BENCHMARK(BM_LitLine_Kernel)->Apply(plates);
BENCHMARK(BM_LitHoledFaceFirst)->Apply(platesFew);
BENCHMARK(BM_LitHoledFaceFirst_Kernel)->Apply(platesFew);
BENCHMARK(BM_LitPlainFaceFirst)->Apply(platesFew);
BENCHMARK(BM_LitPlainFaceFirst_Kernel)->Apply(platesFew);
BENCHMARK(BM_PageScene)->Apply(platesFew);
BENCHMARK(BM_PageScene_Kernel)->Apply(platesFew);
BENCHMARK(BM_Snapshot)->Apply(platesFew);
BENCHMARK(BM_Snapshot_Kernel)->Apply(platesFew);

// ---- A prism over a 1,998-gon: its mesh and the page's data ------------------------
constexpr int kPrismFaces = 2000;

TopoDS_Shape prism() {
  BRepBuilderAPI_MakePolygon polygon;
  const int sides = kPrismFaces - 2;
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

BENCHMARK(BM_ViewFirstTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelMeshOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nbbench
