// The outer wire of a face, the kernel's answer (BRepTools::OuterWire: the
// last loop whose bounds in the surface's parameters hold those of the loop
// taken before it), told for a plane without bounding the curves of every
// loop: a hole's lines and circles give a box sure to hold its bounds, and a
// hole whose box lies well inside the outer loop's bounds cannot change the
// answer. Only the loops that come near are bounded the kernel's way.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

namespace nbemu {

TopoDS_Wire outerWireOf(const TopoDS_Face& face);

}  // namespace nbemu
