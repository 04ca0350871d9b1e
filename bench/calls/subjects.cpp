/*
 * Builds the subjects of the call benchmarks: plates with a chosen face count, solids from shared
 * STEP models, pick points on both, and a session with the module loaded. A benchmark's argument
 * selects the subject: positive is a plate's face count, negative the number of a shared model.
 * Shapes and pick sites are made on first use and kept in static maps for later benchmarks of the
 * same process. A Host binds its shape to the Lisp variable plate, which the benchmarks'
 * expressions name.
 */
#include "bench/calls/subjects.h"

#include <unistd.h>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "bench/bench_install_folder.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/ads.h"
#include "host/dbbrep.h"

namespace nbbench {

namespace {

// A box has 6 faces and each through hole adds one, so plate(16) asks for 10 holes: ceil(sqrt(10))
// = 4 columns, (10 + 3) / 4 = 3 rows, a box of 40 by 40 by 2.
TopoDS_Shape plateWithHoles(int holes) {
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(holes))));
  const int rows = std::max(1, (holes + columns - 1) / columns);
  TopoDS_Shape plate =
      BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(columns * 10.0, rows * 10.0 + 10, 2)).Shape();
  if (holes == 0) return plate;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(plate);
  for (int i = 0; i < holes; ++i) {
    // Radius 3 on a pitch of 10 leaves 4 between holes, so none merge and the face count holds.
    // Rows start at y = 15 to keep the front strip solid for the fixed points in siteOf(). The
    // cylinder runs from z = -1 to 3, past both faces, so the cut meets no coincident faces.
    const gp_Pnt base(5.0 + 10.0 * (i % columns), 15.0 + 10.0 * (i / columns), -1);
    tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(base, gp::DZ()), 3, 4).Shape());
  }
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.SetRunParallel(true);
  cut.Build();
  return cut.Shape();
}

// The position is the model's identity: argument -3 means the third name. A name added in the
// middle renumbers those after it.
const char* const kSharedModels[] = {
    "small-cover-1mm.step",         "wheel-support-bracket-2mm.step", "motor-bracket-2mm.step",
    "support-bracket-1p2mm.step",   "nist-ctc03-sheet-0p075in.step",  "countersunk-plate-6mm.step",
    "turned-adapter-chamfers.step", "feature-block-inch.step",        "nist-ctc01-machined.step",
};

}  // namespace

const std::string& callsInstallFolder() {
  static const std::string folder = makeInstallFolder("nb_bench_calls");
  return folder;
}

// The big plates take the kernel a minute, so they are kept in the kernel's
// binary format.
const TopoDS_Shape& plate(int faces) {
  // A std::map keeps its elements in place on insertion, so references handed out earlier stay
  // valid.
  static std::map<int, TopoDS_Shape> made;
  auto it = made.find(faces);
  if (it != made.end()) return it->second;
  const std::string cache = (std::filesystem::temp_directory_path() /
                             ("nb_bench_plate_" + std::to_string(faces) + ".bin"))
                                .string();
  TopoDS_Shape shape;
  // The file's name carries only the face count: after a change to plateWithHoles() delete the old
  // files, or the former shape is read back.
  if (!BinTools::Read(shape, cache.c_str()) || shape.IsNull()) {
    shape = plateWithHoles(faces - 6);
    // Renamed only once complete, so another benchmark process never reads a half-written file.
    const std::string partial = cache + "." + std::to_string(::getpid());
    if (BinTools::Write(shape, partial.c_str())) std::rename(partial.c_str(), cache.c_str());
  }
  return made.emplace(faces, shape).first->second;
}

int sharedModelCount() {
  return static_cast<int>(sizeof kSharedModels / sizeof kSharedModels[0]);
}

const char* sharedModelName(int number) {
  return number >= 1 && number <= sharedModelCount() ? kSharedModels[number - 1] : "";
}

// The first solid of the model's file, or a null shape when it has none.
const TopoDS_Shape& sharedModel(int number) {
  // A null shape is kept too, so a failed import is not tried again.
  static std::map<int, TopoDS_Shape> read;
  auto it = read.find(number);
  if (it != read.end()) return it->second;
  TopoDS_Shape shape;
  nbemu::modeler::ImportResult imported = nbemu::modeler::importStep(
      std::string(NB_SOURCE_DIR) + "/../shared/models/" + sharedModelName(number));
  if (imported.root) {
    if (!imported.root->solids.empty())
      shape = nbemu::geometryOf(*imported.root->solids[0])->shape();
    // The solids are the caller's to delete. The shape copied above shares its geometry by
    // reference count and outlives them.
    for (AcDb3dSolid* solid : imported.root->solids) delete solid;
  }
  return read.emplace(number, shape).first->second;
}

int subjectArgument(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

const TopoDS_Shape& subject(const benchmark::State& state) {
  const int argument = subjectArgument(state);
  return argument < 0 ? sharedModel(-argument) : plate(argument);
}

namespace {

// The clearance a face site keeps from every edge: the aperture, the steps
// and some room.
constexpr double kClearance = 0.3;

// The point inside face farthest from edges among a grid of samples of its
// parameters; found false when none keeps the clearance.
Site clearestPoint(const TopoDS_Face& face, const TopoDS_Shape& edges) {
  Site site;
  const BRepAdaptor_Surface surface(face);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  constexpr int kSamples = 12;
  // Starting at the clearance lets one test do two jobs: a sample must beat 0.3 to count at all,
  // then beat the best so far.
  double best = kClearance;
  for (int a = 1; a < kSamples; ++a)
    for (int b = 1; b < kSamples; ++b) {
      const double u = u0 + (u1 - u0) * a / kSamples, v = v0 + (v1 - v0) * b / kSamples;
      // The parameter bounds are a rectangle around the face, so a sample can still fall in a hole
      // or beyond the outline.
      BRepClass_FaceClassifier inside(face, gp_Pnt2d(u, v), BRep_Tool::Tolerance(face));
      if (inside.State() != TopAbs_IN) continue;
      gp_Pnt p;
      gp_Vec du, dv;
      surface.D1(u, v, p, du, dv);
      BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(p).Vertex(), edges);
      if (!distance.IsDone() || distance.Value() <= best || du.Magnitude() < 1e-12) continue;
      best = distance.Value();
      site = Site{true, p, gp_Dir(du)};
    }
  return site;
}

Site findFaceSite(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces, edges;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  // Edges of the whole shape, not just the face's own, so a nearby edge of another face also rules
  // a point out.
  TopoDS_Compound allEdges;
  BRep_Builder builder;
  builder.MakeCompound(allEdges);
  for (int j = 1; j <= edges.Extent(); ++j) builder.Add(allEdges, edges(j));
  std::vector<std::pair<double, int>> planar;  // area, face
  for (int i = 1; i <= faces.Extent(); ++i) {
    if (BRepAdaptor_Surface(TopoDS::Face(faces(i)), false).GetType() != GeomAbs_Plane) continue;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(faces(i), props);
    planar.emplace_back(props.Mass(), i);
  }
  // Largest area first, as the search ends at the first face with a clear point.
  std::sort(planar.rbegin(), planar.rend());
  for (const auto& [area, i] : planar) {
    Site site = clearestPoint(TopoDS::Face(faces(i)), allEdges);
    if (site.found) return site;
  }
  return Site();
}

// The middle of the longest straight edge that two faces share (a seam
// has one face).
Site findEdgeSite(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape faces;
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
  Site site;
  double longest = 0;
  for (int j = 1; j <= faces.Extent(); ++j) {
    if (faces(j).Extent() != 2) continue;
    const TopoDS_Edge& edge = TopoDS::Edge(faces.FindKey(j));
    const BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Line) continue;
    const gp_Pnt start = curve.Value(curve.FirstParameter());
    const gp_Pnt end = curve.Value(curve.LastParameter());
    // With longest at 0 to begin with, an edge whose ends coincide is refused here, so gp_Dir
    // below never gets a zero vector.
    if (start.Distance(end) <= longest) continue;
    longest = start.Distance(end);
    site = Site{true, gp_Pnt((start.XYZ() + end.XYZ()) / 2), gp_Dir(gp_Vec(start, end))};
  }
  return site;
}

// On a plate (10, 10, 2) is sqrt(50) - 3, about 4.1, from the rim of the hole at (5, 15). It needs
// two columns, so 8 faces or more: with one column x = 10 is the plate's side. A site not found is
// kept as well.
const Site& siteOf(const benchmark::State& state, bool face) {
  static std::map<std::pair<int, bool>, Site> found;
  const int argument = subjectArgument(state);
  auto it = found.find({argument, face});
  if (it != found.end()) return it->second;
  Site site;
  if (argument > 0)  // the plate: its top face and front top edge
    site = face ? Site{true, gp_Pnt(10, 10, 2), gp::DX()} : Site{true, gp_Pnt(5, 0, 2), gp::DX()};
  else if (!subject(state).IsNull())
    site = face ? findFaceSite(subject(state)) : findEdgeSite(subject(state));
  return found.emplace(std::make_pair(argument, face), site).first->second;
}

}  // namespace

// The direction has unit length, so k = 500 moves the point 0.05; from k = 3000 on the move alone
// uses up kClearance.
std::string Site::typed(int k) const {
  const gp_Pnt p = point.Translated(gp_Vec(along) * (1e-4 * k));
  return nbbench::point(p.X(), p.Y(), p.Z());
}

const Site& faceSite(const benchmark::State& state) {
  return siteOf(state, true);
}

const Site& edgeSite(const benchmark::State& state) {
  return siteOf(state, false);
}

std::string point(double x, double y, double z) {
  char text[96];
  std::snprintf(text, sizeof text, "%.6f,%.6f,%.6f", x, y, z);
  return text;
}

// ok is set last, so a module that fails to load leaves it unset and the session without a
// subject. A null shape still gives a working host, but plate stays unbound.
Host::Host(const TopoDS_Shape& shape) {
  if (!session.applications().load(NB_MODULE_DIR "/nb_arx14.so")) return;
  session.lisp().setVariable("nbkat", lisp::makeString(callsInstallFolder()));
  if (!shape.IsNull()) {
    AcDbEntity* entity = nbemu::entityForShape(shape);
    AcDbObjectId id;
    session.database().addEntity(*session.database().modelSpace(), entity, id);
    entity->close();
    ads_name name;
    session.database().nameOf(id, name);
    session.lisp().setVariable("plate", lisp::makeEname(name[0], name[1]));
  }
  ok = true;
}

// An evaluation error becomes a default-constructed value and its message is dropped.
lisp::Value Host::eval(const std::string& text) {
  auto result = session.lisp().evalText(text, "bench");
  return result.ok ? result.value : lisp::Value();
}

void sizes(benchmark::internal::Benchmark* b) {
  // Being set is what counts: NB_BENCH_QUICK=0 also leaves out the 10,000-face plate.
  const bool quick = std::getenv("NB_BENCH_QUICK") != nullptr;
  for (int n : {10, 100, 1000, 2000, 10000})
    if (!quick || n < 10000) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

void smallSizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000, 2000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);
}

// The kernel's STEP writer takes some ten minutes to make the 10,000-face
// file (once per machine, then it is kept): only with NB_BENCH_FULL=1.
void stepSizes(benchmark::internal::Benchmark* b) {
  const bool full = std::getenv("NB_BENCH_FULL") != nullptr;
  for (int n : {10, 100, 1000, 2000, 10000})
    if (full || n < 10000) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
}

// Adds only the arguments -1, -2 and so on; unit, clock and iterations must come from elsewhere in
// the registration.
void withModels(benchmark::internal::Benchmark* b) {
  for (int number = 1; number <= sharedModelCount(); ++number) b->Arg(-number);
}

}  // namespace nbbench
