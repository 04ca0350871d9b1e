#include "emulator/view/scene_json.h"

#include <cstring>
#include <nlohmann/json.hpp>

namespace nbemu {

namespace {

using nlohmann::json;

std::string base64(const void* data, std::size_t size) {
  static const char* const alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    unsigned v = static_cast<unsigned>(bytes[i]) << 16;
    if (i + 1 < size) v |= static_cast<unsigned>(bytes[i + 1]) << 8;
    if (i + 2 < size) v |= bytes[i + 2];
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += i + 1 < size ? alphabet[(v >> 6) & 63] : '=';
    out += i + 2 < size ? alphabet[v & 63] : '=';
  }
  return out;
}

template <typename T>
std::string encode(const std::vector<T>& values) {
  return base64(values.data(), values.size() * sizeof(T));
}

json point(const AcGePoint3d& p) {
  return json::array({p.x, p.y, p.z});
}
json vector(const AcGeVector3d& v) {
  return json::array({v.x, v.y, v.z});
}

json meshJson(const ShapeMesh& mesh) {
  json faces = json::array();
  for (const MeshFace& f : mesh.faces)
    faces.push_back({{"n", f.index}, {"s", f.surface}, {"first", f.first}, {"count", f.count}});
  json edges = json::array();
  for (const MeshEdge& e : mesh.edges)
    edges.push_back({{"n", e.index}, {"c", e.curve}, {"f", e.faces}, {"points", encode(e.points)}});
  return {{"positions", encode(mesh.positions)},
          {"normals", encode(mesh.normals)},
          {"triangles", encode(mesh.triangles)},
          {"faces", faces},
          {"edges", edges}};
}

json matrixJson(const AcGeMatrix3d& m) {
  json out = json::array();  // column-major, as three.js reads it
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out.push_back(m(r, c));
  return out;
}

}  // namespace

std::string sceneToJson(const ViewScene& scene) {
  json entities = json::array();
  // A mesh shared by several leaves (a block inserted twice) goes once.
  json meshes = json::object();
  std::vector<const ShapeMesh*> sent;
  for (const ViewEntity& e : scene.entities) {
    if (!e.mesh) continue;
    char meshKey[32];
    std::snprintf(meshKey, sizeof meshKey, "m%p", static_cast<const void*>(e.mesh.get()));
    if (!meshes.contains(meshKey)) meshes[meshKey] = meshJson(*e.mesh);
    entities.push_back(
        {{"key", e.key()}, {"type", e.type}, {"mesh", meshKey}, {"matrix", matrixJson(e.toWorld)}});
  }
  json out = {{"entities", entities}, {"meshes", meshes}};
  return out.dump();
}

std::string highlightsToJson(const ViewScene& scene) {
  json out = json::array();
  for (const ViewEntity& e : scene.entities) {
    if (!e.wholeLit && e.litFaces.empty() && e.litEdges.empty()) continue;
    out.push_back(
        {{"key", e.key()}, {"whole", e.wholeLit}, {"faces", e.litFaces}, {"edges", e.litEdges}});
  }
  return out.dump();
}

std::string ucsToJson(const ViewScene& scene) {
  json out = {{"origin", point(scene.ucsOrigin)},
              {"x", vector(scene.ucsX)},
              {"y", vector(scene.ucsY)},
              {"world", scene.ucsIsWorld}};
  return out.dump();
}

}  // namespace nbemu
