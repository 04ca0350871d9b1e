#include "emulator/view/shape_mesh.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_TShape.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "emulator/modeler/geometry.h"

namespace nbemu {

std::string surfaceTypeName(int type) {
  static const char* const names[] = {"plane",     "cylinder", "cone",    "sphere",
                                      "torus",     "bezier",   "bspline", "revolution",
                                      "extrusion", "offset",   "other"};
  return type >= 0 && type < 11 ? names[type] : "other";
}

std::string curveTypeName(int type) {
  static const char* const names[] = {"line",   "circle",  "ellipse", "hyperbola", "parabola",
                                      "bezier", "bspline", "offset",  "other"};
  return type >= 0 && type < 9 ? names[type] : "other";
}

namespace {

// Deflections from the shape's size: fine enough to look round, coarse
// enough for a big part to mesh in a moment.
double linearDeflection(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box, false);
  if (box.IsVoid()) return 0.01;
  return std::max(0.001 * std::sqrt(box.SquareExtent()), 1e-4);
}

void addFace(const TopoDS_Face& face, int index, ShapeMesh& mesh) {
  MeshFace info;
  info.index = index;
  info.first = static_cast<std::uint32_t>(mesh.triangles.size() / 3);
  try {
    info.surface = surfaceTypeName(BRepAdaptor_Surface(face, false).GetType());
  } catch (const Standard_Failure&) {
    info.surface = "other";
  }
  TopLoc_Location location;
  Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, location);
  if (!tri.IsNull()) {
    const gp_Trsf trsf = location.Transformation();
    const auto base = static_cast<std::uint32_t>(mesh.positions.size() / 3);
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    if (!tri->HasNormals()) tri->ComputeNormals();
    for (int i = 1; i <= tri->NbNodes(); ++i) {
      const gp_Pnt p = tri->Node(i).Transformed(trsf);
      gp_Dir n = tri->Normal(i).Transformed(trsf);
      if (reversed) n.Reverse();
      for (double c : {p.X(), p.Y(), p.Z()}) mesh.positions.push_back(static_cast<float>(c));
      for (double c : {n.X(), n.Y(), n.Z()}) mesh.normals.push_back(static_cast<float>(c));
    }
    for (int t = 1; t <= tri->NbTriangles(); ++t) {
      int a = 0, b = 0, c = 0;
      tri->Triangle(t).Get(a, b, c);
      if (reversed) std::swap(b, c);
      for (int v : {a, b, c}) mesh.triangles.push_back(base + static_cast<std::uint32_t>(v - 1));
    }
  }
  info.count = static_cast<std::uint32_t>(mesh.triangles.size() / 3) - info.first;
  mesh.faces.push_back(info);
}

void addEdge(const TopoDS_Edge& edge, int index, double deflection, ShapeMesh& mesh) {
  MeshEdge info;
  info.index = index;
  try {
    BRepAdaptor_Curve curve(edge);
    info.curve = curveTypeName(curve.GetType());
    GCPnts_TangentialDeflection points(curve, 0.15, deflection, 2);
    for (int i = 1; i <= points.NbPoints(); ++i) {
      const gp_Pnt p = points.Value(i);
      for (double c : {p.X(), p.Y(), p.Z()}) info.points.push_back(static_cast<float>(c));
    }
  } catch (const Standard_Failure&) {
    info.curve = "other";
  }
  mesh.edges.push_back(std::move(info));
}

std::shared_ptr<ShapeMesh> buildMesh(const Geometry& geometry) {
  auto mesh = std::make_shared<ShapeMesh>();
  const TopoDS_Shape& shape = geometry.shape();
  const double deflection = linearDeflection(shape);
  try {
    if (geometry.faceCount() > 0) BRepMesh_IncrementalMesh(shape, deflection, false, 0.35, false);
  } catch (const Standard_Failure&) {
    // Faces without triangles are drawn by their edges alone.
  }
  for (int i = 1; i <= geometry.faceCount(); ++i) addFace(geometry.face(i), i, *mesh);
  for (int j = 1; j <= geometry.edgeCount(); ++j) {
    addEdge(geometry.edge(j), j, deflection, *mesh);
    mesh->edges.back().faces = geometry.facesOfEdge(j);
  }
  return mesh;
}

struct CacheEntry {
  TopoDS_Shape shape;  // held, so that its address is not reused while cached
  std::shared_ptr<const ShapeMesh> mesh;
};

}  // namespace

std::shared_ptr<const ShapeMesh> meshOf(const Geometry& geometry) {
  static std::mutex mutex;
  static std::map<const TopoDS_TShape*, CacheEntry> cache;
  const TopoDS_Shape& shape = geometry.shape();
  if (shape.IsNull()) return std::make_shared<ShapeMesh>();
  std::lock_guard<std::mutex> lock(mutex);
  auto found = cache.find(shape.TShape().get());
  if (found != cache.end() && found->second.shape.IsEqual(shape)) return found->second.mesh;
  // Shapes that changed leave entries behind; a bound keeps the cache small.
  if (cache.size() > 512) cache.clear();
  std::shared_ptr<const ShapeMesh> mesh = buildMesh(geometry);
  cache[shape.TShape().get()] = CacheEntry{shape, mesh};
  return mesh;
}

}  // namespace nbemu
