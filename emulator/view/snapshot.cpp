#include "emulator/view/snapshot.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "emulator/view/view_scene.h"

namespace nbemu {

namespace {

struct Vec {
  double x = 0, y = 0, z = 0;
};
Vec sub(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec unit(Vec a) {
  const double n = std::sqrt(dot(a, a));
  return n > 0 ? Vec{a.x / n, a.y / n, a.z / n} : a;
}

// The page's default camera: looking along -view, z up on the screen.
struct Camera {
  Vec view = unit({-1, -1, 1});  // towards the eye
  Vec right = unit(cross({0, 0, 1}, view));
  Vec up = cross(view, right);
  Vec centre;
  double scale = 1, cx = 0, cy = 0;
  // Screen x, y and depth (larger is nearer).
  Vec project(Vec p) const {
    const Vec d = sub(p, centre);
    return {cx + dot(d, right) * scale, cy - dot(d, up) * scale, dot(d, view)};
  }
};

Vec world(const AcGeMatrix3d& m, const float* p) {
  const AcGePoint3d w = m * AcGePoint3d(p[0], p[1], p[2]);
  return {w.x, w.y, w.z};
}

struct Triangle {
  Vec a, b, c;
  double depth;
  double shade;
  bool lit;
};

struct Polyline {
  std::vector<Vec> points;
  bool lit = false;
  bool free = false;  // an entity of edges only (a line, an arc)
};

// Whether a triangle nearer than a screen point covers it: the triangles
// (far first, as painted) walked nearest first until one is no nearer than
// the point. The walk asks only the triangles whose screen box holds the
// point's cell of a grid, and stops where the walk over all of them would,
// so a part of many triangles costs no walk over all for each edge point.
class CoverIndex {
 public:
  CoverIndex(const std::vector<Triangle>& farFirst, int width, int height)
      : triangles_(farFirst),
        columns_(std::max(1, (width + kCell - 1) / kCell)),
        rows_(std::max(1, (height + kCell - 1) / kCell)),
        cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t rank = 0; rank < farFirst.size(); ++rank) {
      const Triangle& t = nearest(rank);
      least = std::min(least, std::max({t.a.z, t.b.z, t.c.z}));
      leastTop_.push_back(least);
      const auto [c0, r0] =
          cellOf(std::min({t.a.x, t.b.x, t.c.x}), std::min({t.a.y, t.b.y, t.c.y}));
      const auto [c1, r1] =
          cellOf(std::max({t.a.x, t.b.x, t.c.x}), std::max({t.a.y, t.b.y, t.c.y}));
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells_[index(c, r)].push_back(rank);
    }
  }

  bool covered(Vec p, double margin) const {
    // The walk over all would stop at the first rank whose top is no nearer.
    const auto stop = std::partition_point(leastTop_.begin(), leastTop_.end(),
                                           [&](double top) { return top > p.z + margin; });
    const auto end = static_cast<std::size_t>(stop - leastTop_.begin());
    const auto [c, r] = cellOf(p.x, p.y);
    for (std::size_t rank : cells_[index(c, r)]) {
      if (rank >= end) break;
      const Triangle& t = nearest(rank);
      if (std::max({t.a.z, t.b.z, t.c.z}) <= p.z + margin) continue;
      const double d = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y);
      if (std::fabs(d) < 1e-12) continue;
      const double u = ((p.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (p.y - t.a.y)) / d;
      const double v = ((t.b.x - t.a.x) * (p.y - t.a.y) - (p.x - t.a.x) * (t.b.y - t.a.y)) / d;
      if (u < 0.02 || v < 0.02 || u + v > 0.98) continue;
      const double z = t.a.z + u * (t.b.z - t.a.z) + v * (t.c.z - t.a.z);
      if (z > p.z + margin) return true;
    }
    return false;
  }

 private:
  static constexpr int kCell = 8;  // pixels
  const Triangle& nearest(std::size_t rank) const {
    return triangles_[triangles_.size() - 1 - rank];
  }
  // The grid cell of a screen point; points off the screen go to its border.
  std::pair<int, int> cellOf(double x, double y) const {
    auto clamp = [](double v, int n) {
      if (!(v >= 0)) return 0;
      return std::min(n - 1, static_cast<int>(v / kCell));
    };
    return {clamp(x, columns_), clamp(y, rows_)};
  }
  std::size_t index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  const std::vector<Triangle>& triangles_;
  int columns_, rows_;
  std::vector<std::vector<std::size_t>> cells_;  // nearest-first ranks, ascending
  std::vector<double> leastTop_;                 // by rank: the least top of ranks up to it
};

void draw(cairo_t* cr, const ViewScene& scene, int width, int height) {
  std::vector<Vec> all;
  for (const ViewEntity& e : scene.entities) {
    for (std::size_t i = 0; i + 2 < e.mesh->positions.size(); i += 3)
      all.push_back(world(e.toWorld, &e.mesh->positions[i]));
    for (const MeshEdge& edge : e.mesh->edges)
      for (std::size_t i = 0; i + 2 < edge.points.size(); i += 3)
        all.push_back(world(e.toWorld, &edge.points[i]));
  }
  // The fit: the bounding sphere of the drawing's box, as the page fits it.
  Vec lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  for (const Vec& p : all) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  if (all.empty()) lo = {-1, -1, -1}, hi = {1, 1, 1};
  Camera camera;
  camera.centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  const double radius = std::max(std::sqrt(dot(sub(hi, lo), sub(hi, lo))) / 2, 1e-6) * 1.1;
  camera.scale = height / (2 * radius);
  camera.cx = width / 2.0;
  camera.cy = height / 2.0;

  cairo_set_source_rgb(cr, 0x20 / 255.0, 0x25 / 255.0, 0x2b / 255.0);
  cairo_paint(cr);

  const Vec light = unit({0.3 * camera.right.x + 0.5 * camera.up.x + camera.view.x,
                          0.3 * camera.right.y + 0.5 * camera.up.y + camera.view.y,
                          0.3 * camera.right.z + 0.5 * camera.up.z + camera.view.z});
  std::vector<Triangle> triangles;
  std::vector<Polyline> lines;
  for (const ViewEntity& e : scene.entities) {
    const ShapeMesh& m = *e.mesh;
    for (const MeshFace& f : m.faces) {
      const bool lit = e.wholeLit || std::count(e.litFaces.begin(), e.litFaces.end(), f.index) > 0;
      for (std::uint32_t t = f.first; t < f.first + f.count; ++t) {
        Vec v[3];
        for (int k = 0; k < 3; ++k)
          v[k] =
              world(e.toWorld, &m.positions[std::size_t{3} * m.triangles[std::size_t{3} * t + k]]);
        const Vec n = unit(cross(sub(v[1], v[0]), sub(v[2], v[0])));
        const double shade = 0.45 + 0.6 * std::fabs(dot(n, light));
        Triangle tri{
            camera.project(v[0]), camera.project(v[1]), camera.project(v[2]), 0, shade, lit};
        tri.depth = (tri.a.z + tri.b.z + tri.c.z) / 3;
        triangles.push_back(tri);
      }
    }
    for (const MeshEdge& edge : m.edges) {
      Polyline line;
      line.lit = e.wholeLit || std::count(e.litEdges.begin(), e.litEdges.end(), edge.index) > 0;
      line.free = m.faces.empty();
      for (std::size_t i = 0; i + 2 < edge.points.size(); i += 3)
        line.points.push_back(camera.project(world(e.toWorld, &edge.points[i])));
      lines.push_back(std::move(line));
    }
  }
  // Painter's order: far triangles first.
  std::sort(triangles.begin(), triangles.end(),
            [](const Triangle& a, const Triangle& b) { return a.depth < b.depth; });
  cairo_set_line_width(cr, 0.6);
  for (const Triangle& t : triangles) {
    cairo_move_to(cr, t.a.x, t.a.y);
    cairo_line_to(cr, t.b.x, t.b.y);
    cairo_line_to(cr, t.c.x, t.c.y);
    cairo_close_path(cr);
    if (t.lit) {
      cairo_set_source_rgb(cr, kHighlightRgb[0] / 255.0, kHighlightRgb[1] / 255.0,
                           kHighlightRgb[2] / 255.0);
    } else {
      const double s = std::min(t.shade, 1.0);
      cairo_set_source_rgb(cr, 0xa9 / 255.0 * s, 0xb4 / 255.0 * s, 0xbf / 255.0 * s);
    }
    // The stroke in the fill's colour closes the hairline gaps between triangles.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
  }
  // Edges hidden behind faces are left out: a point of the edge is drawn
  // when no triangle nearer covers it (tested at the segment's middle).
  const CoverIndex cover(triangles, width, height);
  auto hidden = [&](Vec p) { return cover.covered(p, radius * 1e-3); };
  for (const Polyline& line : lines) {
    if (line.lit) {
      cairo_set_source_rgb(cr, kHighlightRgb[0] / 255.0, kHighlightRgb[1] / 255.0,
                           kHighlightRgb[2] / 255.0);
      cairo_set_line_width(cr, 2);
    } else if (line.free) {
      cairo_set_source_rgb(cr, 0.91, 0.93, 0.96);
      cairo_set_line_width(cr, 1);
    } else {
      cairo_set_source_rgb(cr, 0.1, 0.12, 0.14);
      cairo_set_line_width(cr, 1);
    }
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
      const Vec a = line.points[i], b = line.points[i + 1];
      if (hidden({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2})) continue;
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
      cairo_stroke(cr);
    }
  }
  // The world axes at the origin, a quarter of the fit's radius long.
  const Vec origin = camera.project({0, 0, 0});
  const Vec axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const double colours[3][3] = {{0.88, 0.25, 0.25}, {0.25, 0.75, 0.25}, {0.25, 0.38, 0.94}};
  cairo_set_line_width(cr, 1.5);
  for (int i = 0; i < 3; ++i) {
    const Vec tip = camera.project(
        {axes[i].x * radius * 0.25, axes[i].y * radius * 0.25, axes[i].z * radius * 0.25});
    cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
    cairo_move_to(cr, origin.x, origin.y);
    cairo_line_to(cr, tip.x, tip.y);
    cairo_stroke(cr);
  }
}

bool endsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  std::string end = s.substr(s.size() - tail.size());
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return end == tail;
}

}  // namespace

bool writeSnapshot(Session& session, const std::string& path, std::string& error, int width,
                   int height) {
  const bool svg = endsWith(path, ".svg");
  if (!svg && !endsWith(path, ".png")) {
    error = "a snapshot is a .png or .svg file";
    return false;
  }
  const ViewScene scene = collectScene(session);
  cairo_surface_t* surface = svg ? cairo_svg_surface_create(path.c_str(), width, height)
                                 : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    error = "can't write " + path;
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  draw(cr, scene, width, height);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  bool ok = true;
  if (!svg) ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_finish(surface);
  ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) error = "can't write " + path;
  return ok;
}

}  // namespace nbemu
