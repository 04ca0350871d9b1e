// The plane slice on the faces the plane meets. The kernel's general
// splitter rebuilds every shell from all faces, though the plane meets only
// a few: here the kernel's general fuse runs on those few faces and the
// plane face alone, which gives their pieces and the plane's pieces with
// the section edges shared. The plane's pieces inside the solid are the
// caps: a cap uses each section edge the other way round from the piece on
// its side. Each side's shells are then assembled from the untouched faces,
// the pieces and the caps in the order the general splitter would: its face
// list (each face or its pieces, in the solid's order, then each cap both
// ways), walked first into a connected block through shared edges, then
// from each face of that block not yet taken into a shell, neighbour by
// neighbour across each face's edges.
#include "emulator/modeler/plane_slicer.h"

#include <BOPAlgo_Builder.hxx>
#include <BOPTools_AlgoTools.hxx>
#include <BOPTools_AlgoTools3D.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IntTools_Context.hxx>
#include <NCollection_IndexedDataMap.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include "emulator/modeler/boolean_options.h"

namespace nbemu {

namespace {

// The side of the plane: +1 the normal's, -1 the other, 0 across it or on it.
using Side = int;

struct Plane {
  gp_Pnt origin;
  gp_Vec normal;

  double height(const gp_Pnt& p) const { return gp_Vec(origin, p).Dot(normal); }

  // The side a box lies on, clear of the plane beyond the kernel's least
  // distance; 0 when it is not clear.
  Side sideOf(const Bnd_Box& box) const {
    if (box.IsVoid() || box.IsOpen()) return 0;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    double low = std::numeric_limits<double>::max(), high = -low;
    for (int i = 0; i < 8; ++i) {
      const double h = height(gp_Pnt(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0));
      low = std::min(low, h);
      high = std::max(high, h);
    }
    if (low > Precision::Confusion()) return 1;
    if (high < -Precision::Confusion()) return -1;
    return 0;
  }

  // The side of a height clear of the plane by more than twice tolerance.
  static Side sideOfHeight(double h, double tolerance) {
    const double clearance = 2 * tolerance + Precision::Confusion();
    if (h > clearance) return 1;
    if (h < -clearance) return -1;
    return 0;
  }
};

bool isOriented(const TopoDS_Shape& shape) {
  return shape.Orientation() == TopAbs_FORWARD || shape.Orientation() == TopAbs_REVERSED;
}

// A face of a lump's face list: as the general splitter lists it, with the
// side it closes. A cap comes twice, its second use right after the first.
struct Entry {
  TopoDS_Face face;
  Side side = 0;
  bool secondUse = false;
};

// One solid of the shape with its faces in the solid's order.
struct Lump {
  TopoDS_Shape solid;
  std::vector<TopoDS_Face> faces;
  std::vector<Side> sides;     // of each face by its box; 0 when the plane may cross it
  std::vector<Entry> entries;  // the face list the shells are made of
  bool split = false;          // a face of it was split or it has a cap
};

// Where the plane meets an edge: the piece above that uses it and how,
// and whether a piece below uses it too.
struct SectionEdge {
  int aboveUses = 0, belowUses = 0;
  TopAbs_Orientation aboveOrientation = TopAbs_FORWARD;
  int lump = -1;
};

using SectionEdges = NCollection_IndexedDataMap<TopoDS_Shape, SectionEdge, TopTools_ShapeMapHasher>;

// The solids of shape, each with its faces; false when it is anything but
// solids of one shell each, or a face is not plainly oriented.
bool lumpsOf(const TopoDS_Shape& shape, std::vector<Lump>& lumps) {
  std::vector<TopoDS_Shape> solids;
  if (shape.ShapeType() == TopAbs_SOLID) {
    solids.push_back(shape);
  } else if (shape.ShapeType() == TopAbs_COMPOUND) {
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
      if (it.Value().ShapeType() != TopAbs_SOLID) return false;
      solids.push_back(it.Value());
    }
  } else {
    return false;
  }
  TopTools_MapOfShape seen;
  for (const TopoDS_Shape& solid : solids) {
    int shells = 0;
    for (TopoDS_Iterator it(solid); it.More(); it.Next()) {
      if (it.Value().ShapeType() != TopAbs_SHELL || !isOriented(it.Value())) return false;
      ++shells;
    }
    if (shells != 1) return false;
    Lump lump;
    lump.solid = solid;
    for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
      if (!isOriented(f.Current()) || !seen.Add(f.Current())) return false;
      lump.faces.push_back(TopoDS::Face(f.Current()));
    }
    if (lump.faces.empty()) return false;
    lumps.push_back(std::move(lump));
  }
  return !lumps.empty();
}

// The largest tolerance of a vertex of shape: every box is grown by it, so
// that an edge or vertex reaching out of its face's surface stays inside.
double largestTolerance(const TopoDS_Shape& shape) {
  double most = Precision::Confusion();
  for (TopExp_Explorer v(shape, TopAbs_VERTEX); v.More(); v.Next())
    most = std::max(most, BRep_Tool::Tolerance(TopoDS::Vertex(v.Current())));
  return most;
}

// The side of a piece of a crossed face: its edges off the plane tell (each
// lies wholly on one side), else a point inside it. 0 when neither is
// clear of the plane or the edges disagree.
Side sideOfPiece(const TopoDS_Face& piece, const TopTools_MapOfShape& planeEdges,
                 const Plane& plane, const Handle(IntTools_Context) & context) {
  Side side = 0;
  for (TopExp_Explorer e(piece, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
    if (planeEdges.Contains(edge) || BRep_Tool::Degenerated(edge)) continue;
    BRepAdaptor_Curve curve(edge);
    const gp_Pnt middle = curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2);
    const Side here = Plane::sideOfHeight(plane.height(middle), BRep_Tool::Tolerance(edge));
    if (here == 0) continue;
    if (side != 0 && here != side) return 0;
    side = here;
  }
  if (side != 0) return side;
  gp_Pnt inside;
  gp_Pnt2d uv;
  if (BOPTools_AlgoTools3D::PointInFace(piece, inside, uv, context) != 0) return 0;
  return Plane::sideOfHeight(plane.height(inside), BRep_Tool::Tolerance(piece));
}

// The face oriented as the face it was split from.
TopoDS_Face orientedAs(const TopoDS_Shape& piece, const TopoDS_Face& original,
                       const Handle(IntTools_Context) & context) {
  TopoDS_Face oriented = TopoDS::Face(piece);
  oriented.Orientation(original.Orientation());
  if (BOPTools_AlgoTools::IsSplitToReverse(oriented, original, context)) oriented.Reverse();
  return oriented;
}

// The edges of a lump's face list with each use, in the list's order.
struct EdgeUse {
  int entry = 0;
  TopAbs_Orientation orientation = TopAbs_FORWARD;
};
using EdgeUses =
    NCollection_IndexedDataMap<TopoDS_Shape, std::vector<EdgeUse>, TopTools_ShapeMapHasher>;

// Each side closed: every edge (but a degenerated one) used twice on each
// side it is used on, the two uses opposite ways.
bool closesOnEachSide(const EdgeUses& uses, const std::vector<Entry>& entries) {
  for (int i = 1; i <= uses.Extent(); ++i) {
    if (BRep_Tool::Degenerated(TopoDS::Edge(uses.FindKey(i)))) continue;
    for (const Side side : {1, -1}) {
      int count = 0;
      TopAbs_Orientation first = TopAbs_FORWARD;
      for (const EdgeUse& use : uses(i)) {
        if (entries[static_cast<std::size_t>(use.entry)].side != side) continue;
        if (++count == 1)
          first = use.orientation;
        else if (count == 2 && use.orientation == first)
          return false;
      }
      if (count != 0 && count != 2) return false;
    }
  }
  return true;
}

// The lump's face list in the order of the connected blocks its faces make:
// from each edge not yet reached, the faces on the edges reached last, and
// then their edges, until no new edge is reached. A cap's second use
// follows its first.
std::vector<int> blockOrder(const EdgeUses& uses, const std::vector<Entry>& entries,
                            const std::vector<std::vector<int>>& edgesOf) {
  std::vector<int> order;
  std::vector<char> reachedEdge(static_cast<std::size_t>(uses.Extent()) + 1, 0);
  std::vector<char> taken(entries.size(), 0);
  for (int start = 1; start <= uses.Extent(); ++start) {
    if (reachedEdge[static_cast<std::size_t>(start)]) continue;
    reachedEdge[static_cast<std::size_t>(start)] = 1;
    std::vector<int> layer{start}, next;
    while (!layer.empty()) {
      next.clear();
      for (const int edge : layer) {
        for (const EdgeUse& use : uses(edge)) {
          const std::size_t e = static_cast<std::size_t>(use.entry);
          if (entries[e].secondUse || taken[e]) continue;
          taken[e] = 1;
          order.push_back(use.entry);
          if (e + 1 < entries.size() && entries[e + 1].secondUse) order.push_back(use.entry + 1);
          for (const int other : edgesOf[e]) {
            if (reachedEdge[static_cast<std::size_t>(other)]) continue;
            reachedEdge[static_cast<std::size_t>(other)] = 1;
            next.push_back(other);
          }
        }
      }
      layer.swap(next);
    }
  }
  return order;
}

// The lump's shells: from each face of the block order not yet in a shell,
// the faces of its side met across each edge of each face taken, in turn.
std::vector<std::vector<int>> shellsOf(const EdgeUses& uses, const std::vector<Entry>& entries,
                                       const std::vector<std::vector<int>>& edgesOf,
                                       const std::vector<int>& order) {
  std::vector<std::vector<int>> shells;
  std::vector<char> added(entries.size(), 0);
  for (const int seed : order) {
    if (added[static_cast<std::size_t>(seed)]) continue;
    added[static_cast<std::size_t>(seed)] = 1;
    std::vector<int> shell{seed};
    const Side side = entries[static_cast<std::size_t>(seed)].side;
    for (std::size_t k = 0; k < shell.size(); ++k) {
      const int face = shell[k];
      for (const int edge : edgesOf[static_cast<std::size_t>(face)]) {
        for (const EdgeUse& use : uses(edge)) {
          const std::size_t other = static_cast<std::size_t>(use.entry);
          if (use.entry == face || entries[other].side != side || added[other]) continue;
          added[other] = 1;
          shell.push_back(use.entry);
        }
      }
    }
    shells.push_back(std::move(shell));
  }
  return shells;
}

// The solids of a lump that was split, in the general splitter's order;
// false when a side does not close.
bool assemble(const Lump& lump, std::vector<PlaneSlicePiece>& pieces) {
  EdgeUses uses;
  std::vector<std::vector<int>> edgesOf(lump.entries.size());
  for (std::size_t i = 0; i < lump.entries.size(); ++i) {
    for (TopExp_Explorer e(lump.entries[i].face, TopAbs_EDGE); e.More(); e.Next()) {
      if (!isOriented(e.Current())) return false;
      int index = uses.FindIndex(e.Current());
      if (index == 0) index = uses.Add(e.Current(), std::vector<EdgeUse>());
      uses(index).push_back({static_cast<int>(i), e.Current().Orientation()});
      edgesOf[i].push_back(index);
    }
  }
  if (!closesOnEachSide(uses, lump.entries)) return false;
  BRep_Builder builder;
  for (const std::vector<int>& faces :
       shellsOf(uses, lump.entries, edgesOf, blockOrder(uses, lump.entries, edgesOf))) {
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const int face : faces)
      builder.Add(shell, lump.entries[static_cast<std::size_t>(face)].face);
    shell.Closed(true);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    pieces.push_back({solid, lump.entries[static_cast<std::size_t>(faces.front())].side > 0});
  }
  return true;
}

// A lump the plane passes by: whole, on the side all its faces lie on.
bool keepWhole(const Lump& lump, std::vector<PlaneSlicePiece>& pieces) {
  Side side = 0;
  for (const Entry& entry : lump.entries) {
    if (side != 0 && entry.side != side) return false;
    side = entry.side;
  }
  if (side == 0) return false;
  pieces.push_back({lump.solid, side > 0});
  return true;
}

// The plane's piece P as a cap: +1 when it caps the side above (used
// reversed there), -1 when it is no cap, 0 when its section edges do not
// agree. lump is the lump it caps.
int capOf(const TopoDS_Face& piece, const SectionEdges& sections, int& lump) {
  const TopoDS_Shape above = piece.Reversed();
  int caps = 0, others = 0;
  bool offSection = false;
  lump = -1;
  for (TopExp_Explorer e(above, TopAbs_EDGE); e.More(); e.Next()) {
    const SectionEdge* section = sections.Seek(e.Current());
    if (!section) {
      offSection = true;
      continue;
    }
    if (section->aboveOrientation != e.Current().Orientation()) {
      if (lump >= 0 && section->lump != lump) return 0;
      lump = section->lump;
      ++caps;
    } else {
      ++others;
    }
  }
  if (caps == 0) return -1;
  return others == 0 && !offSection ? 1 : 0;
}

}  // namespace

std::optional<std::vector<PlaneSlicePiece>> sliceByPlane(const TopoDS_Shape& shape,
                                                         const gp_Pnt& origin,
                                                         const gp_Dir& normal) {
  try {
    std::vector<Lump> lumps;
    if (shape.IsNull() || !lumpsOf(shape, lumps)) return std::nullopt;
    const Plane plane{origin, gp_Vec(normal)};
    const double grown = largestTolerance(shape);

    // The faces the plane may cross, and each other face's side.
    TopoDS_Compound crossed;
    BRep_Builder builder;
    builder.MakeCompound(crossed);
    Bnd_Box crossedBox;
    int crossings = 0;
    for (Lump& lump : lumps) {
      for (const TopoDS_Face& face : lump.faces) {
        Bnd_Box box;
        BRepBndLib::Add(face, box, false);
        box.Enlarge(grown);
        const Side side = plane.sideOf(box);
        lump.sides.push_back(side);
        if (side != 0) continue;
        builder.Add(crossed, face);
        crossedBox.Add(box);
        ++crossings;
        for (TopExp_Explorer v(face, TopAbs_VERTEX); v.More(); v.Next()) {
          const TopoDS_Vertex& vertex = TopoDS::Vertex(v.Current());
          if (Plane::sideOfHeight(plane.height(BRep_Tool::Pnt(vertex)),
                                  BRep_Tool::Tolerance(vertex)) == 0)
            return std::nullopt;
        }
      }
    }

    std::vector<PlaneSlicePiece> pieces;
    if (crossings == 0) {
      for (Lump& lump : lumps) {
        for (std::size_t i = 0; i < lump.faces.size(); ++i)
          lump.entries.push_back({lump.faces[i], lump.sides[i], false});
        if (!keepWhole(lump, pieces)) return std::nullopt;
      }
      return pieces;
    }

    // The crossed faces split by a plane face reaching past all of them.
    const double size = std::sqrt(crossedBox.SquareExtent()) + 1.0;
    double x0, y0, z0, x1, y1, z1;
    crossedBox.Get(x0, y0, z0, x1, y1, z1);
    const gp_Pnt centre((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
    const gp_Pnt foot = centre.Translated(plane.normal * -plane.height(centre));
    const TopoDS_Face cutter =
        BRepBuilderAPI_MakeFace(gp_Pln(foot, normal), -size, size, -size, size).Face();
    BOPAlgo_Builder fuse;
    fuse.AddArgument(crossed);
    fuse.AddArgument(cutter);
    setBooleanOptions(fuse);
    fuse.SetToFillHistory(false);
    fuse.Perform();
    if (fuse.HasErrors() || fuse.HasWarnings()) return std::nullopt;
    const TopTools_DataMapOfShapeListOfShape& images = fuse.Images();
    const Handle(IntTools_Context) context = fuse.Context();

    TopTools_ListOfShape planePieces;
    if (const TopTools_ListOfShape* split = images.Seek(cutter)) planePieces = *split;
    TopTools_MapOfShape planeEdges;
    for (const TopoDS_Shape& piece : planePieces)
      for (TopExp_Explorer e(piece, TopAbs_EDGE); e.More(); e.Next()) planeEdges.Add(e.Current());

    // Each lump's faces as the general splitter lists them: a face the
    // plane crosses by its pieces, oriented as it is.
    SectionEdges sections;
    for (std::size_t l = 0; l < lumps.size(); ++l) {
      Lump& lump = lumps[l];
      for (std::size_t i = 0; i < lump.faces.size(); ++i) {
        const TopoDS_Face& face = lump.faces[i];
        const TopTools_ListOfShape* split = lump.sides[i] == 0 ? images.Seek(face) : nullptr;
        if (!split) {
          Side side = lump.sides[i];
          if (side == 0) side = sideOfPiece(face, planeEdges, plane, context);
          if (side == 0) return std::nullopt;
          lump.entries.push_back({face, side, false});
          continue;
        }
        lump.split = true;
        for (const TopoDS_Shape& image : *split) {
          const TopoDS_Face piece = orientedAs(image, face, context);
          const Side side = sideOfPiece(piece, planeEdges, plane, context);
          if (side == 0) return std::nullopt;
          lump.entries.push_back({piece, side, false});
          for (TopExp_Explorer e(piece, TopAbs_EDGE); e.More(); e.Next()) {
            if (!planeEdges.Contains(e.Current())) continue;
            SectionEdge* section = sections.ChangeSeek(e.Current());
            if (!section) section = &sections.ChangeFromIndex(sections.Add(e.Current(), {}));
            if (section->lump >= 0 && section->lump != static_cast<int>(l)) return std::nullopt;
            section->lump = static_cast<int>(l);
            if (side > 0) {
              ++section->aboveUses;
              section->aboveOrientation = e.Current().Orientation();
            } else {
              ++section->belowUses;
            }
          }
        }
      }
    }
    for (int i = 1; i <= sections.Extent(); ++i)
      if (sections(i).aboveUses != 1 || sections(i).belowUses != 1) return std::nullopt;

    // The caps, each in the lump it closes: first as the kernel made it,
    // then the other way round.
    for (const TopoDS_Shape& image : planePieces) {
      TopoDS_Face piece = TopoDS::Face(image);
      piece.Orientation(TopAbs_FORWARD);
      TopoDS_Face up = piece;  // its normal the plane's
      if (BOPTools_AlgoTools::IsSplitToReverse(up, cutter, context)) up.Reverse();
      int lump = -1;
      const int cap = capOf(up, sections, lump);
      if (cap == 0) return std::nullopt;
      if (cap < 0) continue;
      Lump& capped = lumps[static_cast<std::size_t>(lump)];
      capped.split = true;
      const Side first = up.Orientation() == TopAbs_FORWARD ? -1 : 1;
      capped.entries.push_back({piece, first, false});
      capped.entries.push_back({TopoDS::Face(piece.Reversed()), -first, true});
    }

    for (const Lump& lump : lumps) {
      const bool done = lump.split ? assemble(lump, pieces) : keepWhole(lump, pieces);
      if (!done) return std::nullopt;
    }
    return pieces;
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
}

}  // namespace nbemu
