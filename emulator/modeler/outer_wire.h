// The outer wire of a face, the kernel's answer (BRepTools::OuterWire: the
// last loop whose bounds in the surface's parameters hold those of the loop
// taken before it), told for a plane without bounding the curves of every
// loop: a hole's lines and circles give a box sure to hold its bounds, points
// on the outer loop's curves a box its bounds surely hold, and a hole whose
// box lies well inside that one cannot change the answer. Only the loops that
// come near are bounded the kernel's way (on a face read from STEP the kernel
// projects each edge onto the plane for that, on every query).
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

namespace nbemu {

TopoDS_Wire outerWireOf(const TopoDS_Face& face);

}  // namespace nbemu
