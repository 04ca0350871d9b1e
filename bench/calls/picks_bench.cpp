// Face and edge picks at a typed point, the first pick on a solid and the
// adding of a solid, which builds what picks use; on the plates and on the
// shared models, at the sites the kernel finds on each (subjects.h).
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_BoundSortBox.hxx>
#include <Bnd_HArray1OfBox.hxx>
#include <ElSLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/calls/subjects.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/dbbrep.h"

namespace nbbench {
namespace {

// The answers typed at the k-th pick of a site, made before the timing.
std::vector<std::string> answersAt(const Site& site) {
  std::vector<std::string> answers;
  for (int k = 0; k < 1000; ++k) answers.push_back("(queue-answers \"" + site.typed(k) + "\")");
  return answers;
}

// ---- The kernel's face under a point, and the plane of that face ----------------------
// The faces and edges of a subject with their boxes in the kernel's box
// index, grown by the aperture.
struct KernelFaces {
  TopTools_IndexedMapOfShape map, edges;
  Bnd_BoundSortBox index, edgeIndex;
  // Kept between picks: a classifier and the frame of each face found.
  std::vector<std::unique_ptr<BRepTopAdaptor_FClass2d>> classifiers;
  struct Frame {
    gp_Pnt origin;
    gp_Dir x, normal;
  };
  std::vector<std::optional<Frame>> frames;

  static void indexBoxes(const TopTools_IndexedMapOfShape& shapes, Bnd_BoundSortBox& sorted) {
    Handle(Bnd_HArray1OfBox) boxes = new Bnd_HArray1OfBox(1, std::max(1, shapes.Extent()));
    Bnd_Box all;
    for (int i = 1; i <= shapes.Extent(); ++i) {
      Bnd_Box box;
      BRepBndLib::Add(shapes(i), box, false);
      box.Enlarge(0.1);  // the aperture
      boxes->SetValue(i, box);
      all.Add(box);
    }
    sorted.Initialize(all, boxes);
  }

  explicit KernelFaces(const TopoDS_Shape& shape) {
    TopExp::MapShapes(shape, TopAbs_FACE, map);
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    indexBoxes(map, index);
    indexBoxes(edges, edgeIndex);
    classifiers.resize(static_cast<std::size_t>(map.Extent()) + 1);
    frames.resize(static_cast<std::size_t>(map.Extent()) + 1);
  }

  // No edge within the aperture of p (an edge there would be the pick):
  // the distance to the curves of the edges in range and to their ends.
  bool clearOfEdges(const gp_Pnt& p) {
    Bnd_Box at;
    at.Add(p);
    for (int j : edgeIndex.Compare(at)) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges(j));
      double first, last;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
      if (curve.IsNull()) continue;
      const gp_Pnt ends[] = {BRep_Tool::Pnt(TopExp::FirstVertex(edge)),
                             BRep_Tool::Pnt(TopExp::LastVertex(edge))};
      if (p.Distance(ends[0]) <= 0.1 || p.Distance(ends[1]) <= 0.1) return false;
      GeomAPI_ProjectPointOnCurve projection(p, curve, first, last);
      if (projection.NbPoints() > 0 && projection.LowerDistance() <= 0.1) return false;
    }
    return true;
  }

  // The nearest face the point lies on within the aperture: the first pick
  // classifies once, later picks keep a classifier per face.
  int faceAt(const gp_Pnt& p, bool keep) {
    Bnd_Box at;
    at.Add(p);
    int found = 0;
    double nearest = 0.1;
    for (int i : index.Compare(at)) {
      const TopoDS_Face& face = TopoDS::Face(map(i));
      GeomAPI_ProjectPointOnSurf projection(p, BRep_Tool::Surface(face));
      if (projection.NbPoints() == 0 || projection.LowerDistance() > nearest) continue;
      double u, v;
      projection.LowerDistanceParameters(u, v);
      TopAbs_State state;
      const double tolerance = BRep_Tool::Tolerance(face);
      if (keep) {
        auto& classifier = classifiers[static_cast<std::size_t>(i)];
        if (!classifier) classifier = std::make_unique<BRepTopAdaptor_FClass2d>(face, tolerance);
        state = classifier->Perform(gp_Pnt2d(u, v));
      } else {
        state = BRepClass_FaceClassifier(face, gp_Pnt2d(u, v), tolerance).State();
      }
      if (state != TopAbs_IN && state != TopAbs_ON) continue;
      found = i;
      nearest = projection.LowerDistance();
    }
    return found;
  }

  // The face's coordinate system as a region reports it: the first vertex
  // of the outer wire on the plane, the plane's axes.
  Frame frameOf(int i) const {
    const TopoDS_Face& face = TopoDS::Face(map(i));
    const gp_Pln plane = BRepAdaptor_Surface(face, false).Plane();
    const gp_Dir x = plane.XAxis().Direction();
    Frame frame{plane.Location(), x, x.Crossed(plane.YAxis().Direction())};
    TopExp_Explorer vertex(BRepTools::OuterWire(face), TopAbs_VERTEX);
    if (vertex.More()) {
      double u, v;
      ElSLib::Parameters(plane, BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())), u, v);
      frame.origin = ElSLib::Value(u, v, plane);
    }
    if (face.Orientation() == TopAbs_REVERSED) frame.normal.Reverse();
    return frame;
  }
  const Frame& keptFrameOf(int i) {
    auto& frame = frames[static_cast<std::size_t>(i)];
    if (!frame) frame = frameOf(i);
    return *frame;
  }
};

// ---- Face pick at a typed point inside the largest planar face --------------------------
void BM_SelectFace(benchmark::State& state) {
  const Site& site = faceSite(state);
  if (!site.found) return state.SkipWithError("no face site");
  Host host(subject(state));
  if (!host.ok) return state.SkipWithError("module not loaded");
  const std::vector<std::string> answers = answersAt(site);
  // One call first: what the first pick builds is timed in FirstSelectFace.
  host.eval("(queue-answers \"" + site.typed(500) + "\")");
  host.eval("(nb_arx_select_face)");
  int k = 0;
  for (auto _ : state) {
    // A new point each time: a pick at the same point would be reused.
    host.eval(answers[static_cast<std::size_t>(k++ % 1000)]);
    if (host.eval("(nb_arx_select_face)").isNil()) return state.SkipWithError("no face");
  }
}
void BM_SelectFace_Kernel(benchmark::State& state) {
  const Site& site = faceSite(state);
  if (!site.found) return state.SkipWithError("no face site");
  KernelFaces faces(subject(state));
  faces.faceAt(site.point, true);  // as the module's first call
  int k = 0;
  for (auto _ : state) {
    const gp_Pnt p = site.point.Translated(gp_Vec(site.along) * (1e-4 * (k++ % 1000)));
    const int found = faces.clearOfEdges(p) ? faces.faceAt(p, true) : 0;
    if (!found) return state.SkipWithError("no face");
    benchmark::DoNotOptimize(faces.keptFrameOf(found));
  }
}

// ---- The first click on a solid just added to the drawing ---------------------------
// Adding the solid builds its maps and boxes (timed as AddSolid); the first
// pick then finds them made.
void BM_FirstSelectFace(benchmark::State& state) {
  const Site& site = faceSite(state);
  if (!site.found) return state.SkipWithError("no face site");
  const std::string answer = "(queue-answers \"" + site.typed(0) + "\")";
  const gp_Pnt away = site.point.Translated(gp_Vec(0, 0, 1e4));
  const std::string miss = "(queue-answers \"" + point(away.X(), away.Y(), away.Z()) + "\")";
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(subject(state));
    // A click beside the solid first: the host and the module have run a
    // pick before, as in any session, and nothing of the solid's faces is
    // built yet.
    host->eval(miss);
    host->eval("(nb_arx_select_face)");
    host->eval(answer);
    state.ResumeTiming();
    if (host->eval("(nb_arx_select_face)").isNil()) return state.SkipWithError("no face");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
// The boxes made beforehand, as adding the solid made the module's; then
// one classification and the face's plane, nothing kept.
void BM_FirstSelectFace_Kernel(benchmark::State& state) {
  const Site& site = faceSite(state);
  if (!site.found) return state.SkipWithError("no face site");
  KernelFaces faces(subject(state));
  for (auto _ : state) {
    const int found = faces.clearOfEdges(site.point) ? faces.faceAt(site.point, false) : 0;
    if (!found) return state.SkipWithError("no face");
    benchmark::DoNotOptimize(faces.frameOf(found));
  }
}
// Many first clicks on the small subjects, a few on the big plates (each
// host adds the solid anew).
void manyFirstPicks(benchmark::internal::Benchmark* b) {
  b->Arg(10)->Arg(100)->Apply(withModels)->Iterations(300);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
// The kernel's route is cheap to repeat: as many times as the timer wants.
void kernelFirstPicks(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000, 2000}) b->Arg(n);
  withModels(b);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
void fewFirstPicks(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(2000)->Iterations(3);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

void BM_AddSolid(benchmark::State& state) {
  if (subject(state).IsNull()) return state.SkipWithError("no subject");
  // Solids are added to one drawing as they would be in a session; a new
  // drawing now and then keeps the memory bounded.
  std::unique_ptr<Host> host;
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (added++ % 64 == 0) {
      host.reset();
      host = std::make_unique<Host>(TopoDS_Shape());
    }
    AcDbEntity* entity = nbemu::entityForShape(subject(state));
    state.ResumeTiming();
    AcDbObjectId id;
    host->session.database().addEntity(*host->session.database().modelSpace(), entity, id);
    entity->close();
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

// ---- Edge pick at the middle of the longest straight edge ----------------------------------
void BM_SelectEdge(benchmark::State& state) {
  const Site& site = edgeSite(state);
  if (!site.found) return state.SkipWithError("no edge site");
  Host host(subject(state));
  if (!host.ok) return state.SkipWithError("module not loaded");
  const std::vector<std::string> answers = answersAt(site);
  int k = 0;
  for (auto _ : state) {
    host.eval(answers[static_cast<std::size_t>(k++ % 1000)]);
    if (host.eval("(nb_arx_select_edge)").isNil()) return state.SkipWithError("no edge");
  }
}

// The edges of a subject with their boxes, grown by the aperture.
struct KernelEdges {
  TopTools_IndexedMapOfShape map;
  std::vector<Bnd_Box> boxes;
  explicit KernelEdges(const TopoDS_Shape& shape) {
    TopExp::MapShapes(shape, TopAbs_EDGE, map);
    boxes.resize(static_cast<std::size_t>(map.Extent()));
    for (int i = 1; i <= map.Extent(); ++i) {
      BRepBndLib::Add(map(i), boxes[static_cast<std::size_t>(i - 1)], false);
      boxes[static_cast<std::size_t>(i - 1)].Enlarge(0.1);
    }
  }
  // The nearest edge within the aperture of p: the distance to the edges in
  // range.
  int edgeAt(const gp_Pnt& p) const {
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(p);
    int found = 0;
    double nearest = 0.1;
    for (int i = 1; i <= map.Extent(); ++i) {
      if (boxes[static_cast<std::size_t>(i - 1)].IsOut(p)) continue;
      BRepExtrema_DistShapeShape d(vertex, map(i));
      if (!d.IsDone() || d.Value() > nearest) continue;
      found = i;
      nearest = d.Value();
    }
    return found;
  }
};

// The kernel's edge at each new pick point along the subject's edge site;
// answer takes what the call gives back from it (false: an error).
template <typename Answer>
void edgePicks(benchmark::State& state, Answer answer) {
  const Site& site = edgeSite(state);
  if (!site.found) return state.SkipWithError("no edge site");
  const KernelEdges edges(subject(state));
  int k = 0;
  for (auto _ : state) {
    const gp_Pnt p = site.point.Translated(gp_Vec(site.along) * (1e-4 * (k++ % 1000)));
    const int found = edges.edgeAt(p);
    if (!found) return state.SkipWithError("no edge");
    if (!answer(TopoDS::Edge(edges.map(found)))) return state.SkipWithError("no straight edge");
  }
}

void BM_SelectEdge_Kernel(benchmark::State& state) {
  edgePicks(state, [](const TopoDS_Edge& edge) {
    // The answer: a straight edge's two end points.
    const BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Line) return false;
    benchmark::DoNotOptimize(curve.Value(curve.FirstParameter()));
    benchmark::DoNotOptimize(curve.Value(curve.LastParameter()));
    return true;
  });
}

}  // namespace

// The kernel's route to the edge at a point: boxes, then the distance to
// the edges in range.
void edgeKernel(benchmark::State& state) {
  edgePicks(state, [](const TopoDS_Edge&) { return true; });
}

BENCHMARK(BM_SelectFace)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_SelectFace_Kernel)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_FirstSelectFace)->Apply(manyFirstPicks);
BENCHMARK(BM_FirstSelectFace)->Apply(fewFirstPicks);
BENCHMARK(BM_FirstSelectFace_Kernel)->Apply(kernelFirstPicks);
BENCHMARK(BM_AddSolid)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_AddSolid_Kernel)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_SelectEdge)->Apply(sizes)->Apply(withModels);
BENCHMARK(BM_SelectEdge_Kernel)->Apply(sizes)->Apply(withModels);

}  // namespace nbbench
