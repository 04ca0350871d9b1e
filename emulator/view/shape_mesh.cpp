#include "emulator/view/shape_mesh.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

#include "emulator/modeler/geometry.h"
#include "emulator/view/shape_cache.h"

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

std::string surfaceKind(const TopoDS_Face& face) {
  try {
    return surfaceTypeName(BRepAdaptor_Surface(face, false).GetType());
  } catch (const Standard_Failure&) {
    return "other";
  }
}

std::string curveKind(const TopoDS_Edge& edge) {
  try {
    return curveTypeName(BRepAdaptor_Curve(edge).GetType());
  } catch (const Standard_Failure&) {
    return "other";
  }
}

namespace {

constexpr double kAngularDeflection = 0.35;

// The kernel's default mesher (Watson's Delaunay) and its check of each
// face's loops both slow down by the square of the loops on a face: a plate
// with 2,000 holes took them nearly a minute. Delabella's triangulation
// without the check takes seconds; the faces it leaves without triangles
// are meshed again with the defaults, the check included. Faces that carry
// a triangulation fine enough already keep it.
void meshShape(const TopoDS_Shape& shape, double deflection) {
  BRepMesh_IncrementalMesh fast;
  fast.SetShape(shape);
  IMeshTools_Parameters& parameters = fast.ChangeParameters();
  parameters.Deflection = deflection;
  parameters.Angle = kAngularDeflection;
  parameters.Relative = false;
  parameters.InParallel = true;
  parameters.MeshAlgo = IMeshTools_MeshAlgoType_Delabella;
  Handle(BRepMesh_Context) context = new BRepMesh_Context(parameters.MeshAlgo);
  context->SetModelHealer(Handle(IMeshTools_ModelAlgo)());
  fast.Perform(context);
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    TopLoc_Location location;
    if (BRep_Tool::Triangulation(TopoDS::Face(f.Current()), location).IsNull()) {
      const BRepMesh_IncrementalMesh checked(shape, deflection, false, kAngularDeflection, false);
      break;
    }
  }
}

// Appends the triangulation's nodes, in the face's placement, as floats.
void appendNodes(const Poly_Triangulation& tri, const gp_Trsf& trsf, std::vector<float>& out) {
  for (int i = 1; i <= tri.NbNodes(); ++i) {
    const gp_Pnt p = tri.Node(i).Transformed(trsf);
    for (double c : {p.X(), p.Y(), p.Z()}) out.push_back(static_cast<float>(c));
  }
}

void addFace(const TopoDS_Face& face, int index, ShapeMesh& mesh) {
  MeshFace info;
  info.index = index;
  info.first = static_cast<std::uint32_t>(mesh.triangles.size() / 3);
  info.surface = surfaceKind(face);
  TopLoc_Location location;
  Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, location);
  if (!tri.IsNull()) {
    const gp_Trsf trsf = location.Transformation();
    const auto base = static_cast<std::uint32_t>(mesh.positions.size() / 3);
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    if (!tri->HasNormals()) tri->ComputeNormals();
    appendNodes(*tri, trsf, mesh.positions);
    for (int i = 1; i <= tri->NbNodes(); ++i) {
      gp_Dir n = tri->Normal(i).Transformed(trsf);
      if (reversed) n.Reverse();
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

std::shared_ptr<const ShapeMesh> buildMesh(const Geometry& geometry) {
  auto mesh = std::make_shared<ShapeMesh>();
  const TopoDS_Shape& shape = geometry.shape();
  const double deflection = meshDeflection(geometry);
  try {
    if (geometry.faceCount() > 0) meshShape(shape, deflection);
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

}  // namespace

// Deflections from the shape's size: fine enough to look round, coarse
// enough for a big part to mesh in a moment. The size is that of the box of
// the faces' boxes (the edges' for a shape of edges), which the geometry
// keeps for picking: the same box as the kernel's of the whole shape,
// without walking it again.
double meshDeflection(const Geometry& geometry) {
  Bnd_Box box;
  for (int i = 1; i <= geometry.faceCount(); ++i) box.Add(geometry.faceBox(i));
  if (geometry.faceCount() == 0)
    for (int j = 1; j <= geometry.edgeCount(); ++j) box.Add(geometry.edgeBox(j));
  if (box.IsVoid()) return 0.01;
  return std::max(0.001 * std::sqrt(box.SquareExtent()), 1e-4);
}

std::vector<float> faceTriangles(const Geometry& geometry, int index) {
  std::vector<float> corners;
  try {
    const TopoDS_Face face =
        TopoDS::Face(BRepBuilderAPI_Copy(geometry.face(index), true, false).Shape());
    const BRepMesh_IncrementalMesh mesh(face, meshDeflection(geometry), false, kAngularDeflection,
                                        false);
    TopLoc_Location location;
    Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, location);
    if (tri.IsNull()) return corners;
    std::vector<float> nodes;
    appendNodes(*tri, location.Transformation(), nodes);
    for (int t = 1; t <= tri->NbTriangles(); ++t) {
      int a = 0, b = 0, c = 0;
      tri->Triangle(t).Get(a, b, c);
      if (face.Orientation() == TopAbs_REVERSED) std::swap(b, c);
      for (int v : {a, b, c})
        for (int k = 0; k < 3; ++k)
          corners.push_back(nodes[3 * static_cast<std::size_t>(v - 1) + k]);
    }
  } catch (const Standard_Failure&) {
    corners.clear();
  }
  return corners;
}

std::shared_ptr<const ShapeMesh> meshOf(const Geometry& geometry) {
  static ShapeCache<std::shared_ptr<const ShapeMesh>> cache;
  const TopoDS_Shape& shape = geometry.shape();
  if (shape.IsNull()) return std::make_shared<ShapeMesh>();
  return cache.get(shape, [&] { return buildMesh(geometry); });
}

}  // namespace nbemu
