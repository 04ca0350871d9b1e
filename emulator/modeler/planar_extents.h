// The tight box of a planar face as the kernel's BRepBndLib::AddOptimal
// gives it without the shapes' tolerances: the union of its edges' boxes.
// Each line and circle is bounded straight from its curve, as the kernel's
// curve adaptor would hand it to the same bounding call, instead of through
// an adaptor made for every edge; other curves go the kernel's way.
#pragma once

#include <Bnd_Box.hxx>
#include <TopoDS_Face.hxx>

namespace nbemu {

// False (box untouched) when the face is not on a plane or has no edges.
bool planarFaceExtents(const TopoDS_Face& face, Bnd_Box& box);

}  // namespace nbemu
