// Shapes of solids after a Boolean or a cut: the solids of a result, one
// bare solid when there is one, and the checks a result passes before a
// solid takes it.
#pragma once

#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>

#include <initializer_list>
#include <vector>

#include "host/dbbrep.h"

class BRepCheck_Analyzer;

namespace nbemu {

// The solids in shape: the solid itself when there is exactly one, a
// compound of them when there are several, a null shape when there is none.
TopoDS_Shape solidsOf(const TopoDS_Shape& shape);

// True when shape is not null and passes the kernel's validity check.
bool isValidSolid(const TopoDS_Shape& shape);

// The faces of the solids an operation starts from: checked already, as
// part of those solids.
class CheckedFaces {
 public:
  void addFacesOf(const TopoDS_Shape& shape);
  void add(const TopoDS_Shape& face) { faces_.Add(face); }
  bool contains(const TopoDS_Shape& face) const { return faces_.Contains(face); }

 private:
  TopTools_MapOfShape faces_;
};

// True when shape is not null and passes the kernel's validity check, its
// faces from checked taken as passed: each other face is checked whole,
// then the shells and solids. As strict as isValidSolid on a shape made
// from sources that pass it.
bool isValidChange(const TopoDS_Shape& shape, const CheckedFaces& checked);

// From this many wires on, a planar face is checked as a holed face: below
// it the kernel's own check of the face is as quick.
constexpr int kHoledFaceWires = 8;

// A planar face with many holes, checked as the kernel's whole check checks
// it with its wires, edges and vertices, in work that grows with the number
// of its holes rather than with its square.
class HoledFaceCheck {
 public:
  // Whether the check answers for face: planar, finite, bounded by at least
  // kHoledFaceWires wires and nothing else, no edge on a seam.
  static bool appliesTo(const TopoDS_Face& face);

  explicit HoledFaceCheck(const TopoDS_Face& face);

  // One face for each wire, on the face's surface: the analyzer checks them
  // with the other changed faces, in one compound.
  const std::vector<TopoDS_Face>& wireFaces() const { return wireFaces_; }

  // With analyzer run over a shape holding wireFaces(): whether the kernel's
  // whole check passes the face.
  bool passes(const BRepCheck_Analyzer& analyzer) const;

 private:
  TopoDS_Face face_;
  std::vector<TopoDS_Shape> wires_;  // placed and oriented as in the face
  std::vector<TopoDS_Face> wireFaces_;
};

// True when every edge of the shell that two of its faces share is used by
// them the opposite way round, as the kernel's shell check wants; false
// also when the shell is not plain enough to tell (the kernel's check
// decides then).
bool facesMeetOriented(const TopoDS_Shell& shell);

// The volume the shape's solids enclose.
double volumeOf(const TopoDS_Shape& shape);

// The volume result encloses less the volume of all sources, from the faces
// in which they differ.
double volumeChange(const TopoDS_Shape& result, std::initializer_list<const TopoDS_Shape*> sources);

// first united with, minus, or intersected with all of others: one Boolean
// with every tool (a chain of commons for an intersection), its result
// checked once. False when the kernel fails or the result is broken; a null
// result is nothing left.
bool combineAll(AcDb::BoolOperType operation, const TopoDS_Shape& first,
                const std::vector<TopoDS_Shape>& others, TopoDS_Shape& result);

}  // namespace nbemu
