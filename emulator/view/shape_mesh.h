// What a view draws of an entity's shape: its faces as triangles from the
// kernel's tessellation and its real edges as polylines, each numbered as
// its subentity id (faces from 1, edges from 1). Meshes are kept per shape,
// so drawing a part again costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

namespace nbemu {

class Geometry;

struct MeshFace {
  int index = 0;            // the face's subentity number
  std::string surface;      // "plane", "cylinder", ...
  std::uint32_t first = 0;  // its first triangle
  std::uint32_t count = 0;  // and how many
};

struct MeshEdge {
  int index = 0;              // the edge's subentity number (its GS marker less the faces)
  std::string curve;          // "line", "circle", ...
  std::vector<float> points;  // x, y, z of each polyline vertex
  std::vector<int> faces;     // the faces that meet at it
};

// In the shape's own coordinates.
struct ShapeMesh {
  std::vector<float> positions;          // x, y, z per vertex
  std::vector<float> normals;            // one per vertex, outward
  std::vector<std::uint32_t> triangles;  // three vertex indexes each
  std::vector<MeshFace> faces;
  std::vector<MeshEdge> edges;
};

// The mesh of geometry's shape (cached); empty for an empty shape.
std::shared_ptr<const ShapeMesh> meshOf(const Geometry& geometry);

// The kernel's name of a face's surface or an edge's curve type.
std::string surfaceTypeName(int geomAbsSurfaceType);
std::string curveTypeName(int geomAbsCurveType);

// The same names asked of the face's or edge's adaptor, with nothing meshed
// ("other" when the kernel cannot say).
std::string surfaceKind(const TopoDS_Face& face);
std::string curveKind(const TopoDS_Edge& edge);

// The linear deflection geometry's shape is meshed with.
double meshDeflection(const Geometry& geometry);

// Triangles of face index of geometry meshed alone by the kernel's default
// mesher, with meshOf's deflections: corners in the shape's coordinates (as
// floats, as the mesh keeps them), three a triangle. A copy of the face is
// meshed, so the shape keeps no triangulation of it and the answer does not
// depend on what was meshed before.
std::vector<float> faceTriangles(const Geometry& geometry, int index);

}  // namespace nbemu
