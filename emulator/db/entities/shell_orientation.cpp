// Whether the faces of a shell meet at every edge the way the kernel's shell
// check wants them to: of two faces on an edge, the second uses it the other
// way round from the first (or, where it uses it twice, once that way). The
// kernel's own check finds an edge's use by searching the face's edges for
// each of them, which grows with the square of a face's edges (a face with
// many holes); here each face's edges are read once. Only the plain case is
// answered: faces and edges all forward or reversed, at most two faces an
// edge. Anything else is left to the kernel.
#include <BRep_Tool.hxx>
#include <NCollection_DataMap.hxx>
#include <NCollection_IndexedDataMap.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>

#include <vector>

#include "emulator/db/entities/solid_shape.h"

namespace nbemu {

namespace {

bool isOriented(const TopoDS_Shape& shape) {
  return shape.Orientation() == TopAbs_FORWARD || shape.Orientation() == TopAbs_REVERSED;
}

// How a face uses an edge: its first use and, when there is one, its second.
struct EdgeUse {
  TopAbs_Orientation first = TopAbs_FORWARD, second = TopAbs_FORWARD;
  int uses = 0;
};

using UsesInFace = NCollection_DataMap<TopoDS_Shape, EdgeUse, TopTools_ShapeMapHasher>;

}  // namespace

bool facesMeetOriented(const TopoDS_Shell& shell) {
  // The faces as the shell first names them, and for each edge the faces
  // that use it, once for each use, in the shell's order.
  TopTools_IndexedMapOfShape faces;
  std::vector<UsesInFace> uses;
  NCollection_IndexedDataMap<TopoDS_Shape, std::vector<int>, TopTools_ShapeMapHasher> facesAt;
  for (TopExp_Explorer f(shell, TopAbs_FACE); f.More(); f.Next()) {
    if (!isOriented(f.Current()) || faces.Contains(f.Current())) return false;
    const int index = faces.Add(f.Current());
    uses.emplace_back();
    UsesInFace& inFace = uses.back();
    for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next()) {
      if (!isOriented(e.Current())) return false;
      EdgeUse* use = inFace.ChangeSeek(e.Current());
      if (!use) use = inFace.Bound(e.Current(), EdgeUse());
      if (use->uses == 0) use->first = e.Current().Orientation();
      if (use->uses == 1) use->second = e.Current().Orientation();
      ++use->uses;
      std::vector<int>* at = facesAt.ChangeSeek(e.Current());
      if (!at) at = &facesAt.ChangeFromIndex(facesAt.Add(e.Current(), std::vector<int>()));
      at->push_back(index);
    }
  }
  for (int i = 1; i <= facesAt.Extent(); ++i) {
    const TopoDS_Shape& edge = facesAt.FindKey(i);
    if (BRep_Tool::Degenerated(TopoDS::Edge(edge))) continue;
    const std::vector<int>& at = facesAt(i);
    if (at.size() > 2) return false;
    if (at.size() < 2 || at[0] == at[1]) continue;  // a free edge, or a seam of one face
    const TopAbs_Orientation reference = uses[at[0] - 1].Find(edge).first;
    const EdgeUse& other = uses[at[1] - 1].Find(edge);
    if (other.first != reference) continue;
    if (other.uses >= 2 && other.second != reference) continue;
    return false;
  }
  return true;
}

}  // namespace nbemu
