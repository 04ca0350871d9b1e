#include "emulator/sat/sat_writer.h"

#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <charconv>
#include <ctime>

#include "emulator/sat/sat_geometry.h"
#include "emulator/sat/sat_loops.h"
#include "emulator/sat/sat_records.h"

namespace nbemu::sat {

namespace {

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
  void clear() {
    few_.clear();
    if (!map_.IsEmpty()) map_.Clear();
  }

 private:
  static constexpr std::size_t kFew = 16;
  std::vector<std::pair<TopoDS_Shape, int>> few_;
  TopTools_DataMapOfShapeInteger map_;
};

struct Coedge {
  int id;
  int next, previous;
  int loop;
  int edge;  // index into the edges
  bool reversed;
  int nextOnEdge;  // the edge's next coedge (an index), or -1
};
struct Edge {
  int id = 0;
  int start = 0, end = 0;  // indexes into the vertices
  int curve = 0;
  // The edge's coedges in the order met, linked by nextOnEdge.
  int firstCoedge = -1, lastCoedge = -1, coedgeCount = 0;
};
struct Vertex {
  int id;
  int point;
  int edge;  // the record of the first edge that uses it
};

// What a body is worked out in, kept from one body to the next: an explode
// writes thousands of one-face bodies, each then costs no allocation once
// the buffers have grown.
struct BodyBuffers {
  // The faces of every shell, one shell after another; shell s ends at
  // shellEnds[s], lump l at lumpEnds[l] (in shells).
  std::vector<TopoDS_Face> met, faces;
  std::vector<std::size_t> shellEnds, lumpEnds;
  FaceLoops loops;
  ShapeIndex edgeIndex, vertexIndex;
  std::vector<Edge> edges;
  std::vector<Coedge> coedges;
  std::vector<Vertex> vertices;
  std::vector<char> used;

  void clear() {
    met.clear();
    faces.clear();
    loops.clear();
    shellEnds.clear();
    lumpEnds.clear();
    edgeIndex.clear();
    vertexIndex.clear();
    edges.clear();
    coedges.clear();
    vertices.clear();
  }
};

class BodyWriter {
 public:
  BodyWriter(RecordTable& table, BodyBuffers& buffers, std::string& error)
      : table_(table), b_(buffers), error_(error) {}

  bool write(const TopoDS_Shape& shape) {
    b_.clear();
    // Lumps, each of shells, each of faces. A face alone (an explode writes
    // thousands) is one sheet of itself.
    if (shape.ShapeType() == TopAbs_FACE) {
      sheet_ = true;
      b_.faces.push_back(TopoDS::Face(shape));
      b_.shellEnds.push_back(1);
      b_.lumpEnds.push_back(1);
    } else {
      for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next()) {
        const std::size_t shells = b_.shellEnds.size();
        for (TopExp_Explorer shell(solid.Current(), TopAbs_SHELL); shell.More(); shell.Next())
          addShell(shell.Current());
        if (b_.shellEnds.size() > shells) b_.lumpEnds.push_back(b_.shellEnds.size());
      }
      sheet_ = b_.lumpEnds.empty();
      if (sheet_) {
        addShell(shape);
        if (!b_.shellEnds.empty()) b_.lumpEnds.push_back(b_.shellEnds.size());
      }
    }
    if (b_.lumpEnds.empty()) {
      error_ = "a shape without faces";
      return false;
    }

    const int body = table_.reserve();
    const std::size_t lumps = b_.lumpEnds.size();
    const int lumpIds = reserveRun(lumps);
    table_.set(body, record("body").ptr(lumpIds).ptr(-1).ptr(-1));
    std::size_t shell = 0, face = 0;
    for (std::size_t l = 0; l < lumps; ++l) {
      const std::size_t shells = b_.lumpEnds[l] - shell;
      const int shellIds = reserveRun(shells);
      table_.set(lumpIds + static_cast<int>(l),
                 record("lump").ptr(nextOf(lumpIds, lumps, l)).ptr(shellIds).ptr(body));
      for (std::size_t s = 0; s < shells; ++s, ++shell) {
        const std::size_t faces = b_.shellEnds[shell] - face;
        const int faceIds = reserveRun(faces);
        const int shellId = shellIds + static_cast<int>(s);
        table_.set(shellId, record("shell")
                                .ptr(nextOf(shellIds, shells, s))
                                .ptr(-1)
                                .ptr(faceIds)
                                .ptr(-1)
                                .ptr(lumpIds + static_cast<int>(l)));
        for (std::size_t f = 0; f < faces; ++f, ++face)
          if (!writeFace(b_.faces[face], faceIds + static_cast<int>(f), nextOf(faceIds, faces, f),
                         shellId))
            return false;
      }
    }
    return finishTopology();
  }

 private:
  // One record at a time: each is set before the next is begun.
  RecordText record(std::string_view type) { return RecordText(table_, type); }

  // The faces of a shape, each once, with their orientation in it, as one
  // more shell (none when it has no face).
  void addShell(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Face>& met = b_.met;
    met.clear();
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
      met.push_back(TopoDS::Face(f.Current()));
    const std::size_t first = b_.faces.size();
    // A face or a few are told apart without a map.
    constexpr std::size_t kWithoutMap = 8;
    if (met.size() <= kWithoutMap) {
      for (const TopoDS_Face& face : met) {
        bool seen = false;
        for (std::size_t k = first; k < b_.faces.size(); ++k)
          seen = seen || b_.faces[k].IsSame(face);
        if (!seen) b_.faces.push_back(face);
      }
    } else {
      TopTools_MapOfShape seen;
      for (const TopoDS_Face& face : met)
        if (seen.Add(face)) b_.faces.push_back(face);
    }
    if (b_.faces.size() > first) b_.shellEnds.push_back(b_.faces.size());
  }

  // Count places one after another; the first of them.
  int reserveRun(std::size_t count) {
    const int first = table_.size();
    for (std::size_t i = 0; i < count; ++i) table_.reserve();
    return first;
  }
  static int nextOf(int first, std::size_t count, std::size_t i) {
    return i + 1 < count ? first + static_cast<int>(i) + 1 : -1;
  }

  bool writeFace(const TopoDS_Face& face, int id, int next, int shell) {
    // The surface's text stays open while the loops are found: they write
    // nothing.
    std::optional<SurfaceRecord> surface = surfaceRecord(table_, face, error_);
    if (!surface) return false;
    FaceLoops& loops = b_.loops;
    loops.find(face);
    const std::size_t loopCount = loops.count();
    const int loopIds = reserveRun(loopCount);
    const int surfaceId = table_.reserve();
    table_.set(surfaceId, surface->text);
    RecordText faceRecord = record("face");
    faceRecord.ptr(next).ptr(loopCount == 0 ? -1 : loopIds).ptr(shell).ptr(-1).ptr(surfaceId);
    faceRecord.word(surface->faceReversed ? "reversed" : "forward");
    if (sheet_)
      faceRecord.word("double").word("out");
    else
      faceRecord.word("single");
    table_.set(id, faceRecord);

    for (std::size_t l = 0; l < loopCount; ++l) {
      const int count = static_cast<int>(loops.size(l));
      const int loopId = loopIds + static_cast<int>(l);
      const int ids = reserveRun(static_cast<std::size_t>(count));
      table_.set(loopId, record("loop").ptr(nextOf(loopIds, loopCount, l)).ptr(ids).ptr(id));
      for (int c = 0; c < count; ++c) {
        const FaceEdge& met = loops.edge(l, static_cast<std::size_t>(c));
        std::optional<int> edge = edgeOf(met);
        if (!edge) return false;
        const int index = static_cast<int>(b_.coedges.size());
        b_.coedges.push_back({ids + c, ids + (c + 1) % count, ids + (c + count - 1) % count, loopId,
                              *edge, met.edge.Orientation() == TopAbs_REVERSED, -1});
        Edge& e = b_.edges[static_cast<std::size_t>(*edge)];
        if (e.lastCoedge >= 0)
          b_.coedges[static_cast<std::size_t>(e.lastCoedge)].nextOnEdge = index;
        else
          e.firstCoedge = index;
        e.lastCoedge = index;
        ++e.coedgeCount;
      }
    }
    return true;
  }

  // The edge's place in the edges, its records made the first time it is
  // met.
  std::optional<int> edgeOf(const FaceEdge& met) {
    if (const int* known = b_.edgeIndex.seek(met.edge)) return *known;
    // Its ends taken forward: a reversed edge starts where it ends in the
    // face.
    const bool reversed = met.edge.Orientation() == TopAbs_REVERSED;
    const TopoDS_Vertex& start = reversed ? met.end : met.start;
    const TopoDS_Vertex& end = reversed ? met.start : met.end;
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
    std::optional<RecordText> curve = curveRecord(table_, met.edge, error_);
    if (!curve) return std::nullopt;
    table_.set(written.curve, *curve);
    const int index = static_cast<int>(b_.edges.size());
    b_.edges.push_back(written);
    b_.edgeIndex.bind(met.edge, index);
    return index;
  }

  // The vertex's place in the vertices, its records made the first time.
  int vertexOf(const TopoDS_Vertex& vertex) {
    if (const int* known = b_.vertexIndex.seek(vertex)) return *known;
    const int id = table_.reserve();
    const int point = table_.reserve();
    const gp_Pnt p = BRep_Tool::Pnt(vertex);
    table_.set(point, record("point").real(p.X()).real(p.Y()).real(p.Z()));
    const int index = static_cast<int>(b_.vertices.size());
    b_.vertices.push_back({id, point, 0});
    b_.vertexIndex.bind(vertex, index);
    return index;
  }

  // The records that point across faces: coedges to their partners, edges
  // to their first coedge, vertices to an edge that uses them.
  bool finishTopology() {
    for (const Coedge& c : b_.coedges) {
      const Edge& edge = b_.edges[static_cast<std::size_t>(c.edge)];
      // Partners: the coedges of one edge in a ring; none for a lone one.
      int partner = -1;
      if (edge.coedgeCount > 1)
        partner = b_.coedges[static_cast<std::size_t>(c.nextOnEdge >= 0 ? c.nextOnEdge
                                                                        : edge.firstCoedge)]
                      .id;
      table_.set(c.id, record("coedge")
                           .ptr(c.next)
                           .ptr(c.previous)
                           .ptr(partner)
                           .ptr(edge.id)
                           .word(c.reversed ? "reversed" : "forward")
                           .ptr(c.loop)
                           .ptr(-1));
    }
    b_.used.assign(b_.vertices.size(), 0);
    for (const Edge& e : b_.edges) {
      const Vertex& start = b_.vertices[static_cast<std::size_t>(e.start)];
      const Vertex& end = b_.vertices[static_cast<std::size_t>(e.end)];
      table_.set(e.id, record("edge")
                           .ptr(start.id)
                           .ptr(end.id)
                           .ptr(b_.coedges[static_cast<std::size_t>(e.firstCoedge)].id)
                           .ptr(e.curve)
                           .word("forward"));
      for (const int v : {e.start, e.end}) {
        if (b_.used[static_cast<std::size_t>(v)]) continue;
        b_.used[static_cast<std::size_t>(v)] = 1;
        b_.vertices[static_cast<std::size_t>(v)].edge = e.id;
      }
    }
    for (const Vertex& v : b_.vertices) table_.set(v.id, record("vertex").ptr(v.edge).ptr(v.point));
    return true;
  }

  RecordTable& table_;
  BodyBuffers& b_;
  std::string& error_;
  bool sheet_ = false;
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

// Coedges of a body whose buffers are not kept for the next one.
constexpr std::size_t kLargeBody = 4096;

// The records of the bodies, in records; false, with error, when a body
// cannot be written.
bool writeRecords(const std::vector<TopoDS_Shape>& bodies, std::string& records,
                  std::string& error) {
  // The table's buffers are kept from one export to the next.
  static RecordTable table;
  static BodyBuffers buffers;
  table.clear();
  // No shape is held after the call; a large solid's buffers are not kept.
  struct Done {
    BodyBuffers& buffers;
    ~Done() {
      if (buffers.coedges.capacity() > kLargeBody)
        buffers = BodyBuffers();
      else
        buffers.clear();
    }
  } done{buffers};
  try {
    for (const TopoDS_Shape& shape : bodies) {
      if (shape.IsNull()) {
        error = "an empty shape";
        return false;
      }
      if (!BodyWriter(table, buffers, error).write(shape)) return false;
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
