// A solid cut by a plane with work that follows the faces the plane
// meets, not the whole solid: faces clear of the plane go whole to their
// side, only the faces the plane crosses are split, and caps in the plane
// close each side. The solids come out as the kernel's general splitter
// makes them: the same faces, each side's solids and their faces in the
// same order. Where that is not clearly so there is no answer, and the
// caller cuts with the general splitter.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <optional>
#include <vector>

namespace nbemu {

// The solids of a slice in the order the general splitter gives them, each
// with its side: above is the side the plane's normal points to.
struct PlaneSlicePiece {
  TopoDS_Shape solid;
  bool above = false;
};

// The pieces of shape (a solid, or a compound of solids, one shell each)
// cut by the plane through origin with that normal. Nothing when the plane
// comes within tolerance of a vertex, when a side would not close with
// each edge between two faces used by them opposite ways, or when the
// kernel reports anything while splitting.
std::optional<std::vector<PlaneSlicePiece>> sliceByPlane(const TopoDS_Shape& shape,
                                                         const gp_Pnt& origin,
                                                         const gp_Dir& normal);

}  // namespace nbemu
