#include "emulator/sat/sat_writer.h"

#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <charconv>
#include <ctime>

#include "emulator/sat/sat_geometry.h"
#include "emulator/sat/sat_records.h"

namespace nbemu::sat {

namespace {

TopoDS_Vertex startOf(const TopoDS_Edge& e) {
  return TopExp::FirstVertex(e, true);
}
TopoDS_Vertex endOf(const TopoDS_Edge& e) {
  return TopExp::LastVertex(e, true);
}

// True when each edge ends where the next one starts, the last where the
// first starts. The kernel's builders store a closed wire so; the wire
// explorer then gives the edges in the stored order (so on every wire of
// the plates and shared models), and its maps of the face are not needed.
bool chainsAsStored(const std::vector<TopoDS_Edge>& edges) {
  if (edges.empty()) return false;
  TopoDS_Vertex firstStart;
  TopoDS_Vertex previousEnd;
  for (const TopoDS_Edge& e : edges) {
    if (e.Orientation() != TopAbs_FORWARD && e.Orientation() != TopAbs_REVERSED) return false;
    const TopoDS_Vertex start = startOf(e);
    if (start.IsNull()) return false;
    if (firstStart.IsNull())
      firstStart = start;
    else if (!start.IsSame(previousEnd))
      return false;
    previousEnd = endOf(e);
    if (previousEnd.IsNull()) return false;
  }
  return previousEnd.IsSame(firstStart);
}

// The edges of one face boundary in the order they connect, each with its
// orientation in the face.
std::vector<TopoDS_Edge> wireEdges(const TopoDS_Wire& wire, const TopoDS_Face& face) {
  std::vector<TopoDS_Edge> stored;
  for (TopoDS_Iterator e(wire); e.More(); e.Next())
    if (e.Value().ShapeType() == TopAbs_EDGE) stored.push_back(TopoDS::Edge(e.Value()));
  if (chainsAsStored(stored)) return stored;
  std::vector<TopoDS_Edge> ordered;
  for (BRepTools_WireExplorer e(wire, face); e.More(); e.Next()) ordered.push_back(e.Current());
  // The explorer gives up on wires it cannot chain: take them as stored.
  return ordered.size() == stored.size() ? ordered : stored;
}

using Chain = std::vector<TopoDS_Edge>;

// The face's boundaries as SAT loops. Seam and degenerated edges are left
// out; what lies between them is regrouped by shared vertices into closed
// chains (a full cylinder's side face: its two circles, one loop each).
std::vector<Chain> loopsOf(const TopoDS_Face& face) {
  std::vector<TopoDS_Wire> wires;
  for (TopoDS_Iterator w(face); w.More(); w.Next())
    if (w.Value().ShapeType() == TopAbs_WIRE) wires.push_back(TopoDS::Wire(w.Value()));
  // The outer one first; the kernel finds it from the bounds of every wire,
  // so only when there is more than one.
  if (wires.size() > 1) {
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    for (std::size_t i = 1; i < wires.size() && !outer.IsNull(); ++i)
      if (wires[i].IsSame(outer) && !wires.front().IsSame(outer))
        std::rotate(wires.begin(), wires.begin() + static_cast<long>(i),
                    wires.begin() + static_cast<long>(i) + 1);
  }
  std::vector<Chain> runs;
  for (const TopoDS_Wire& wire : wires) {
    const std::vector<TopoDS_Edge> edges = wireEdges(wire, face);
    // Each edge asked once: the seam test looks through the edge's curves.
    std::vector<bool> dropped(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const TopoDS_Edge& e = edges[i];
      dropped[i] = (e.Orientation() != TopAbs_FORWARD && e.Orientation() != TopAbs_REVERSED) ||
                   BRep_Tool::Degenerated(e) || BRep_Tool::IsClosed(e, face);
    }
    // Start right after a dropped edge, so that no run wraps around.
    std::size_t first = 0;
    for (std::size_t i = 0; i < edges.size(); ++i)
      if (dropped[i]) first = i + 1;
    Chain run;
    for (std::size_t k = 0; k < edges.size(); ++k) {
      const std::size_t at = (first + k) % edges.size();
      const TopoDS_Edge& e = edges[at];
      if (dropped[at]) {
        if (!run.empty()) runs.push_back(std::move(run));
        run.clear();
      } else {
        run.push_back(e);
      }
    }
    if (!run.empty()) runs.push_back(std::move(run));
  }
  std::vector<Chain> loops;
  while (!runs.empty()) {
    Chain loop = std::move(runs.front());
    runs.erase(runs.begin());
    while (!startOf(loop.front()).IsSame(endOf(loop.back()))) {
      auto next = runs.begin();
      while (next != runs.end() && !startOf(next->front()).IsSame(endOf(loop.back()))) ++next;
      if (next == runs.end()) break;  // an open boundary: written as it is
      loop.insert(loop.end(), next->begin(), next->end());
      runs.erase(next);
    }
    loops.push_back(std::move(loop));
  }
  return loops;
}

// The faces of a shape, each once, with their orientation in it.
std::vector<TopoDS_Face> facesOf(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Face> met;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
    met.push_back(TopoDS::Face(f.Current()));
  // A face or a few are told apart without a map.
  constexpr std::size_t kWithoutMap = 8;
  std::vector<TopoDS_Face> faces;
  if (met.size() <= kWithoutMap) {
    for (const TopoDS_Face& face : met) {
      bool seen = false;
      for (const TopoDS_Face& kept : faces) seen = seen || kept.IsSame(face);
      if (!seen) faces.push_back(face);
    }
    return faces;
  }
  TopTools_MapOfShape seen;
  for (const TopoDS_Face& face : met)
    if (seen.Add(face)) faces.push_back(face);
  return faces;
}

// Shapes (told apart as IsSame does) to numbers: a face's few edges and
// vertices in a list, a solid's many in a map.
class ShapeIndex {
 public:
  const int* seek(const TopoDS_Shape& shape) const {
    if (map_.IsEmpty()) {
      for (const auto& [known, value] : few_)
        if (known.IsSame(shape)) return &value;
      return nullptr;
    }
    return map_.Seek(shape);
  }
  void bind(const TopoDS_Shape& shape, int value) {
    if (!map_.IsEmpty() || few_.size() == kFew) {
      for (const auto& [known, v] : few_) map_.Bind(known, v);
      few_.clear();
      map_.Bind(shape, value);
      return;
    }
    few_.emplace_back(shape, value);
  }

 private:
  static constexpr std::size_t kFew = 16;
  std::vector<std::pair<TopoDS_Shape, int>> few_;
  TopTools_DataMapOfShapeInteger map_;
};

class BodyWriter {
 public:
  BodyWriter(RecordTable& table, std::string& error) : table_(table), error_(error) {}

  bool write(const TopoDS_Shape& shape) {
    // Lumps, each a list of shells, each a list of faces.
    std::vector<std::vector<std::vector<TopoDS_Face>>> lumps;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next()) {
      std::vector<std::vector<TopoDS_Face>> shells;
      for (TopExp_Explorer shell(solid.Current(), TopAbs_SHELL); shell.More(); shell.Next()) {
        std::vector<TopoDS_Face> faces = facesOf(shell.Current());
        if (!faces.empty()) shells.push_back(std::move(faces));
      }
      if (!shells.empty()) lumps.push_back(std::move(shells));
    }
    sheet_ = lumps.empty();
    if (sheet_) {
      std::vector<TopoDS_Face> faces = facesOf(shape);
      if (!faces.empty()) lumps.push_back({std::move(faces)});
    }
    if (lumps.empty()) {
      error_ = "a shape without faces";
      return false;
    }

    const int body = table_.reserve();
    std::vector<int> lumpIds = reserveMany(lumps.size());
    table_.set(body, record("body").ptr(lumpIds.front()).ptr(-1).ptr(-1));
    for (std::size_t l = 0; l < lumps.size(); ++l) {
      std::vector<int> shellIds = reserveMany(lumps[l].size());
      table_.set(lumpIds[l],
                 record("lump").ptr(nextOf(lumpIds, l)).ptr(shellIds.front()).ptr(body));
      for (std::size_t s = 0; s < lumps[l].size(); ++s) {
        const std::vector<TopoDS_Face>& faces = lumps[l][s];
        std::vector<int> faceIds = reserveMany(faces.size());
        table_.set(shellIds[s], record("shell")
                                    .ptr(nextOf(shellIds, s))
                                    .ptr(-1)
                                    .ptr(faceIds.front())
                                    .ptr(-1)
                                    .ptr(lumpIds[l]));
        for (std::size_t f = 0; f < faces.size(); ++f)
          if (!writeFace(faces[f], faceIds[f], nextOf(faceIds, f), shellIds[s])) return false;
      }
    }
    return finishTopology();
  }

 private:
  struct Coedge {
    int id;
    int next, previous;
    int loop;
    int edge;  // index into edges_
    bool reversed;
  };
  struct Edge {
    int id = 0;
    int start = 0, end = 0;  // indexes into vertices_
    int curve = 0;
    std::vector<int> coedges;  // indexes into coedges_
  };
  struct Vertex {
    int id;
    int point;
    int edge;  // the record of the first edge that uses it
  };

  // One record at a time: each is set before the next is begun.
  RecordText record(std::string_view type) { return RecordText(table_, type); }

  std::vector<int> reserveMany(std::size_t count) {
    std::vector<int> ids(count);
    for (int& id : ids) id = table_.reserve();
    return ids;
  }
  static int nextOf(const std::vector<int>& ids, std::size_t i) {
    return i + 1 < ids.size() ? ids[i + 1] : -1;
  }

  bool writeFace(const TopoDS_Face& face, int id, int next, int shell) {
    // The surface's text stays open while the loops are found: they write
    // nothing.
    std::optional<SurfaceRecord> surface = surfaceRecord(table_, face, error_);
    if (!surface) return false;
    const std::vector<Chain> loops = loopsOf(face);
    std::vector<int> loopIds = reserveMany(loops.size());
    const int surfaceId = table_.reserve();
    table_.set(surfaceId, surface->text);
    RecordText faceRecord = record("face");
    faceRecord.ptr(next)
        .ptr(loopIds.empty() ? -1 : loopIds.front())
        .ptr(shell)
        .ptr(-1)
        .ptr(surfaceId);
    faceRecord.word(surface->faceReversed ? "reversed" : "forward");
    if (sheet_)
      faceRecord.word("double").word("out");
    else
      faceRecord.word("single");
    table_.set(id, faceRecord);

    for (std::size_t l = 0; l < loops.size(); ++l) {
      const Chain& chain = loops[l];
      const std::size_t first = coedges_.size();
      std::vector<int> ids = reserveMany(chain.size());
      table_.set(loopIds[l], record("loop").ptr(nextOf(loopIds, l)).ptr(ids.front()).ptr(id));
      for (std::size_t c = 0; c < chain.size(); ++c) {
        std::optional<int> edge = edgeOf(chain[c]);
        if (!edge) return false;
        const std::size_t count = chain.size();
        coedges_.push_back({ids[c], ids[(c + 1) % count], ids[(c + count - 1) % count], loopIds[l],
                            *edge, chain[c].Orientation() == TopAbs_REVERSED});
        edges_[static_cast<std::size_t>(*edge)].coedges.push_back(static_cast<int>(first + c));
      }
    }
    return true;
  }

  // The edge's place in edges_, its records made the first time it is met.
  std::optional<int> edgeOf(const TopoDS_Edge& edge) {
    if (const int* known = edgeIndex_.seek(edge)) return *known;
    const TopoDS_Edge forward = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
    const TopoDS_Vertex start = startOf(forward), end = endOf(forward);
    if (start.IsNull() || end.IsNull()) {
      error_ = "an edge without end vertices";
      return std::nullopt;
    }
    Edge written;
    written.id = table_.reserve();
    written.start = vertexOf(start);
    written.end = vertexOf(end);
    written.curve = table_.reserve();
    // After the vertices' records: one record at a time.
    std::optional<RecordText> curve = curveRecord(table_, forward, error_);
    if (!curve) return std::nullopt;
    table_.set(written.curve, *curve);
    const int index = static_cast<int>(edges_.size());
    edges_.push_back(written);
    edgeIndex_.bind(edge, index);
    return index;
  }

  // The vertex's place in vertices_, its records made the first time.
  int vertexOf(const TopoDS_Vertex& vertex) {
    if (const int* known = vertexIndex_.seek(vertex)) return *known;
    const int id = table_.reserve();
    const int point = table_.reserve();
    const gp_Pnt p = BRep_Tool::Pnt(vertex);
    table_.set(point, record("point").real(p.X()).real(p.Y()).real(p.Z()));
    const int index = static_cast<int>(vertices_.size());
    vertices_.push_back({id, point, 0});
    vertexIndex_.bind(vertex, index);
    return index;
  }

  // The records that point across faces: coedges to their partners, edges
  // to their first coedge, vertices to an edge that uses them.
  bool finishTopology() {
    for (const Coedge& c : coedges_) {
      const Edge& edge = edges_[static_cast<std::size_t>(c.edge)];
      // Partners: the coedges of one edge in a ring; none for a lone one.
      int partner = -1;
      if (edge.coedges.size() > 1) {
        for (std::size_t k = 0; k < edge.coedges.size(); ++k) {
          if (coedges_[static_cast<std::size_t>(edge.coedges[k])].id != c.id) continue;
          partner =
              coedges_[static_cast<std::size_t>(edge.coedges[(k + 1) % edge.coedges.size()])].id;
        }
      }
      table_.set(c.id, record("coedge")
                           .ptr(c.next)
                           .ptr(c.previous)
                           .ptr(partner)
                           .ptr(edge.id)
                           .word(c.reversed ? "reversed" : "forward")
                           .ptr(c.loop)
                           .ptr(-1));
    }
    std::vector<bool> used(vertices_.size());
    for (const Edge& e : edges_) {
      const Vertex& start = vertices_[static_cast<std::size_t>(e.start)];
      const Vertex& end = vertices_[static_cast<std::size_t>(e.end)];
      table_.set(e.id, record("edge")
                           .ptr(start.id)
                           .ptr(end.id)
                           .ptr(coedges_[static_cast<std::size_t>(e.coedges.front())].id)
                           .ptr(e.curve)
                           .word("forward"));
      for (const int v : {e.start, e.end}) {
        if (used[static_cast<std::size_t>(v)]) continue;
        used[static_cast<std::size_t>(v)] = true;
        vertices_[static_cast<std::size_t>(v)].edge = e.id;
      }
    }
    for (const Vertex& v : vertices_) table_.set(v.id, record("vertex").ptr(v.edge).ptr(v.point));
    return true;
  }

  RecordTable& table_;
  std::string& error_;
  bool sheet_ = false;
  ShapeIndex edgeIndex_;
  ShapeIndex vertexIndex_;
  std::vector<Edge> edges_;
  std::vector<Coedge> coedges_;
  std::vector<Vertex> vertices_;
};

void appendCounted(std::string& out, const std::string& text) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, text.size());
  out.append(digits, end.ptr);
  out += ' ';
  out += text;
}

// Made again only when the second changes: exploding a solid writes
// thousands of faces a second.
const std::string& now() {
  static std::time_t last = -1;
  static std::string text;
  const std::time_t t = std::time(nullptr);
  if (t == last) return text;
  std::tm local{};
  char buffer[32];
  if (!::localtime_r(&t, &local) ||
      std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y", &local) == 0) {
    text.clear();
    last = -1;
    return text;
  }
  last = t;
  text = buffer;
  return text;
}

// The records of the body written last, kept with the shape itself (which
// keeps it from being freed and its address taken by another). The
// kernel's shapes are not changed once made (every change of an entity is
// a new shape), so the same shape has the same records: a body asked for
// twice in a row is written once. Large bodies are not kept.
struct LastBody {
  static constexpr std::size_t kLargest = std::size_t{256} << 10;
  TopoDS_Shape shape;
  std::string records;

  const std::string* find(const TopoDS_Shape& body) const {
    return !shape.IsNull() && shape.IsEqual(body) ? &records : nullptr;
  }
};

LastBody& lastBody() {
  static LastBody last;
  return last;
}

// The records of the bodies, in records; false, with error, when a body
// cannot be written.
bool writeRecords(const std::vector<TopoDS_Shape>& bodies, std::string& records,
                  std::string& error) {
  // The table's buffers are kept from one export to the next.
  static RecordTable table;
  table.clear();
  try {
    for (const TopoDS_Shape& shape : bodies) {
      if (shape.IsNull()) {
        error = "an empty shape";
        return false;
      }
      if (!BodyWriter(table, error).write(shape)) return false;
    }
  } catch (const Standard_Failure& failure) {
    error = std::string("the kernel failed: ") + failure.GetMessageString();
    return false;
  }
  if (!table.complete()) {
    error = "records left unwritten";
    return false;
  }
  table.appendJoined(records);
  return true;
}

}  // namespace

bool writeSat(const std::vector<TopoDS_Shape>& bodies, std::string& text, std::string& error,
              const SatHeader& header) {
  text.clear();
  text += "400 0 ";
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, bodies.size());
  text.append(digits, end.ptr);
  text += " 0\n";
  appendCounted(text, header.product);
  text += ' ';
  appendCounted(text, header.kernel);
  text += ' ';
  appendCounted(text, header.date.empty() ? now() : header.date);
  text += "\n1 9.9999999999999995e-07 1e-10\n";
  LastBody& last = lastBody();
  const std::string* known = bodies.size() == 1 ? last.find(bodies.front()) : nullptr;
  if (known) {
    text += *known;
  } else if (bodies.size() == 1) {
    last.shape.Nullify();
    last.records.clear();
    if (!writeRecords(bodies, last.records, error)) {
      last.records.clear();
      return false;
    }
    text += last.records;
    if (last.records.size() <= LastBody::kLargest)
      last.shape = bodies.front();
    else
      std::string().swap(last.records);
  } else {
    const std::size_t head = text.size();
    if (!writeRecords(bodies, text, error)) {
      text.resize(head);
      return false;
    }
  }
  text += "End-of-ACIS-data\n";
  return true;
}

std::optional<std::string> writeSat(const std::vector<TopoDS_Shape>& bodies, std::string& error,
                                    const SatHeader& header) {
  std::string text;
  if (!writeSat(bodies, text, error, header)) return std::nullopt;
  return text;
}

}  // namespace nbemu::sat
