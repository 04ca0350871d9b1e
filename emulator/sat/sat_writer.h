// A SAT text (version 400) of B-rep shapes, one body each: the header, every
// topology record with its pointers and senses, the geometry of every face
// and edge, and the end marker. What the kernel models as a seam edge (an
// edge that bounds one face on both sides, as on a full cylinder) or a
// degenerated edge (a cone's apex) is left out, as SAT has neither: the
// face's remaining edges are regrouped into closed loops.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

namespace nbemu::sat {

struct SatHeader {
  std::string product = "nbhost";
  std::string kernel = "ACIS 4.00 NT";
  std::string date;  // ctime() form; empty: now
};

// The text of the bodies (a body written just before is not worked out
// again); nothing, with the reason in error, when a face or
// an edge cannot be written. A solid's lumps are its solids, their faces
// single sided; any other shape is one sheet lump of double-sided faces.
std::optional<std::string> writeSat(const std::vector<TopoDS_Shape>& bodies, std::string& error,
                                    const SatHeader& header = SatHeader());
// The same into text (its buffer reused); false when not written, text
// then holds nothing of use.
bool writeSat(const std::vector<TopoDS_Shape>& bodies, std::string& text, std::string& error,
              const SatHeader& header = SatHeader());

}  // namespace nbemu::sat
