// The faces at an edge picked through two nested block references, each
// copied to model space with its edges (nb_arx_solidedge).
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/calls/subjects.h"
#include "emulator/db/display.h"
#include "host/dbblocks.h"

namespace nbbench {
namespace {

// The subject made a block, inserted at (100, 50, 0) at scale 2 turned a
// quarter; that reference made a block in turn, inserted 10 up.
const char* const kNesting =
    "(command \"_.-BLOCK\" \"NB1\" '(0 0 0) plate \"\")"
    "(command \"_.-INSERT\" \"NB1\" '(100 50 0) 2 2 90)"
    "(command \"_.-BLOCK\" \"NB2\" '(0 0 0) (entlast) \"\")"
    "(command \"_.-INSERT\" \"NB2\" '(0 0 10) 1 1 0)";

// The solid's coordinates to the world's, through both references.
gp_Trsf nestedToWorld() {
  gp_Trsf scale, turn, move, up;
  scale.SetScale(gp::Origin(), 2);
  turn.SetRotation(gp::OZ(), M_PI / 2);
  move.SetTranslation(gp_Vec(100, 50, 0));
  up.SetTranslation(gp_Vec(0, 0, 10));
  return up * move * turn * scale;
}

// Where the picks go, in the solid's coordinates: on a plate the front top
// edge (x from 5 on); on a model the middle of its first straight edge of
// 3 mm or more, moved along it by a little each time.
struct PickLine {
  gp_Pnt start;
  gp_Vec step;  // per pick
};

std::optional<PickLine> pickLine(const benchmark::State& state) {
  if (subjectArgument(state) > 0) return PickLine{gp_Pnt(5, 0, 2), gp_Vec(1e-4, 0, 0)};
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(subject(state), TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i) {
    BRepAdaptor_Curve curve(TopoDS::Edge(edges(i)));
    if (curve.GetType() != GeomAbs_Line) continue;
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    if (GCPnts_AbscissaPoint::Length(curve) < 3) continue;
    gp_Vec along(curve.Value(first), curve.Value(last));
    return PickLine{curve.Value((first + last) / 2), along.Normalized() * 1e-4};
  }
  return std::nullopt;
}

gp_Pnt pickPoint(const PickLine& line, int k) {
  return line.start.Translated(line.step * (k % 1000));
}

// The copies a call added erased, as the toolbox erases them when it is
// done with them: only the outer reference stays drawn.
void eraseCopies(Host& host) {
  nbemu::Database& db = host.session.database();
  for (AcDbObjectId id : db.entitiesOf(*db.modelSpace()))
    if (!AcDbBlockReference::cast(db.peek(id))) db.eraseNow(id);
}

// A host with the subject two references deep, and one call made there, so
// that what a first call builds is built.
std::unique_ptr<Host> nestedHost(const benchmark::State& state, const PickLine& line) {
  auto host = std::make_unique<Host>(subject(state));
  if (!host->ok) return nullptr;
  host->eval(kNesting);
  const gp_Pnt world = pickPoint(line, 999).Transformed(nestedToWorld());
  host->eval("(queue-answers \"" + point(world.X(), world.Y(), world.Z()) + "\")");
  if (host->eval("(nb_arx_solidedge)").isNil()) return nullptr;
  eraseCopies(*host);
  return host;
}

// The number of faces a call's value lists: ((face (edge ...) face ...)).
std::size_t facesListed(const lisp::Value& value) {
  auto top = value.listElements();
  if (!top || top->size() != 1) return 0;
  auto items = (*top)[0].listElements();
  return items ? items->size() / 2 : 0;
}

void BM_SolidEdge(benchmark::State& state) {
  const std::optional<PickLine> line = pickLine(state);
  if (!line) return state.SkipWithError("no straight edge");
  const gp_Trsf toWorld = nestedToWorld();
  std::unique_ptr<Host> host;
  int k = 0;
  for (auto _ : state) {
    // A pick walks the drawing, erased entities too: a new host every 10
    // calls keeps the drawing the size of a working one.
    if (k % 10 == 0) {
      state.PauseTiming();
      host.reset();
      host = nestedHost(state, *line);
      state.ResumeTiming();
      if (!host) return state.SkipWithError("no faces at the first pick");
    }
    const gp_Pnt world = pickPoint(*line, k++).Transformed(toWorld);
    host->eval("(queue-answers \"" + point(world.X(), world.Y(), world.Z()) + "\")");
    if (facesListed(host->eval("(nb_arx_solidedge)")) == 0) return state.SkipWithError("no faces");
    state.PauseTiming();
    eraseCopies(*host);
    state.ResumeTiming();
  }
}

// The kernel's route: the point brought through both references into the
// solid's coordinates, the nearest edge within the aperture there (boxes,
// then distances), the faces that meet at it, and what each of them and
// each of its edges becomes (the module's copies share the faces' shapes).
void BM_SolidEdge_Kernel(benchmark::State& state) {
  const std::optional<PickLine> line = pickLine(state);
  if (!line) return state.SkipWithError("no straight edge");
  const TopoDS_Shape& shape = subject(state);
  TopTools_IndexedMapOfShape faceMap, edgeMap;
  TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
  TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap);
  TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
  std::vector<Bnd_Box> boxes(static_cast<std::size_t>(edgeMap.Extent()));
  for (int i = 1; i <= edgeMap.Extent(); ++i) BRepBndLib::Add(edgeMap(i), boxes[i - 1], false);
  const gp_Trsf scale = [] {
    gp_Trsf s;
    s.SetScale(gp::Origin(), 2);
    return s;
  }();
  const double aperture = nbemu::Display().aperture();
  int k = 0;
  for (auto _ : state) {
    const gp_Pnt world = pickPoint(*line, k++).Transformed(nestedToWorld());
    const gp_Pnt p = world.Transformed(nestedToWorld().Inverted());
    const double reach = aperture / scale.ScaleFactor();
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(p);
    int nearest = 0;
    double best = reach;
    for (int i = 1; i <= edgeMap.Extent(); ++i) {
      Bnd_Box box = boxes[i - 1];
      box.Enlarge(reach);
      if (box.IsOut(p)) continue;
      BRepExtrema_DistShapeShape d(vertex, edgeMap(i));
      if (d.IsDone() && d.Value() <= best) {
        best = d.Value();
        nearest = i;
      }
    }
    if (!nearest) return state.SkipWithError("no edge");
    std::size_t faces = 0;
    for (const TopoDS_Shape& face : facesOfEdge.FindFromKey(edgeMap(nearest))) {
      benchmark::DoNotOptimize(faceMap.FindIndex(face));
      describeFaceAndEdges(TopoDS::Face(face));
      ++faces;
    }
    if (faces == 0) return state.SkipWithError("no faces");
  }
}

void pickSizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000, 2000}) b->Arg(n);
  withModels(b);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(60);
}

}  // namespace

BENCHMARK(BM_SolidEdge)->Apply(pickSizes);
BENCHMARK(BM_SolidEdge_Kernel)->Apply(pickSizes);

}  // namespace nbbench
