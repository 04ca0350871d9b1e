// What a Boolean's or a slice's result changed from the solids it was made
// of: its validity check and its volume, both worked out on the faces that
// differ. The kernel's whole check is each face
// checked with its wires, edges and vertices in that face, and then each
// shell of each solid in that solid; a face the result shares with a source
// was checked as part of that source, so only the others are. The kernel's
// check of a face with many holes grows with the square of their number:
// a face left as it was is worth not checking twice, and a new one is
// checked by its wires (HoledFaceCheck). A solid's volume is
// the sum of what each of its faces adds: faces shared with the sources add
// the same to both.
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_OrientedShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <cstdlib>
#include <vector>

#include "emulator/db/entities/solid_shape.h"

namespace nbemu {

namespace {

bool allClear(const BRepCheck_ListOfStatus& statuses) {
  for (const BRepCheck_Status status : statuses)
    if (status != BRepCheck_NoError) return false;
  return true;
}

// The solid's own check and each shell's, alone and in the solid; false
// also when the solid holds anything but shells (the whole check decides
// such a shape).
bool solidPasses(const TopoDS_Solid& solid, bool& onlyShells) {
  Handle(BRepCheck_Solid) own = new BRepCheck_Solid(solid);
  if (!allClear(own->Status())) return false;
  for (TopoDS_Iterator it(solid); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_SHELL) {
      onlyShells = false;
      return false;
    }
    const TopoDS_Shell& faces = TopoDS::Shell(it.Value());
    Handle(BRepCheck_Shell) shell = new BRepCheck_Shell(faces);
    if (!allClear(shell->Status())) return false;
    // Closed, with its faces oriented alike: what the kernel checks of a
    // shell in its solid, told without its search through each face.
    if (shell->Closed() == BRepCheck_NoError && facesMeetOriented(faces)) continue;
    shell->InContext(solid);
    if (shell->IsStatusOnShape(solid) && !allClear(shell->StatusOnShape(solid))) return false;
  }
  return true;
}

// Whether shape is solids, or a compound of them, alone.
bool isSolidsOnly(const TopoDS_Shape& shape) {
  if (shape.ShapeType() == TopAbs_SOLID) return true;
  if (shape.ShapeType() != TopAbs_COMPOUND) return false;
  for (TopoDS_Iterator it(shape); it.More(); it.Next())
    if (!isSolidsOnly(it.Value())) return false;
  return true;
}

}  // namespace

void CheckedFaces::addFacesOf(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) faces_.Add(e.Current());
}

bool isValidChange(const TopoDS_Shape& shape, const CheckedFaces& checked) {
  if (shape.IsNull()) return false;
  if (!isSolidsOnly(shape)) return isValidSolid(shape);
  // The faces to check in one compound, so that an edge or a vertex they
  // share is checked once; a face with many holes by its wires, each in a
  // face of its own.
  TopoDS_Compound changed;
  BRep_Builder builder;
  builder.MakeCompound(changed);
  TopTools_MapOfShape seen;
  std::vector<TopoDS_Shape> plain;
  std::vector<HoledFaceCheck> holed;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
    if (checked.contains(e.Current()) || !seen.Add(e.Current())) continue;
    const TopoDS_Face& face = TopoDS::Face(e.Current());
    if (HoledFaceCheck::appliesTo(face)) {
      holed.emplace_back(face);
      for (const TopoDS_Face& alone : holed.back().wireFaces()) builder.Add(changed, alone);
    } else {
      plain.push_back(face);
      builder.Add(changed, face);
    }
  }
  if (!plain.empty() || !holed.empty()) {
    const BRepCheck_Analyzer analyzer(changed);
    for (const TopoDS_Shape& face : plain)
      if (!analyzer.IsValid(face)) return false;
    for (const HoledFaceCheck& face : holed)
      if (!face.passes(analyzer)) return false;
  }
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
    bool onlyShells = true;
    if (solidPasses(TopoDS::Solid(e.Current()), onlyShells)) continue;
    return onlyShells ? false : isValidSolid(shape);
  }
  return true;
}

double volumeChange(const TopoDS_Shape& result,
                    std::initializer_list<const TopoDS_Shape*> sources) {
  // Each face with its orientation: how often the result uses it, less how
  // often the sources do.
  NCollection_DataMap<TopoDS_Shape, int, TopTools_OrientedShapeMapHasher> uses;
  auto count = [&uses](const TopoDS_Shape& shape, int step) {
    if (shape.IsNull()) return;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
      if (int* n = uses.ChangeSeek(e.Current()))
        *n += step;
      else
        uses.Bind(e.Current(), step);
    }
  };
  count(result, 1);
  for (const TopoDS_Shape* source : sources) count(*source, -1);
  // Reversed, a face adds the negative of what it adds as it is.
  TopoDS_Compound differing;
  BRep_Builder builder;
  builder.MakeCompound(differing);
  for (NCollection_DataMap<TopoDS_Shape, int, TopTools_OrientedShapeMapHasher>::Iterator it(uses);
       it.More(); it.Next()) {
    const int n = it.Value();
    for (int i = 0; i < std::abs(n); ++i)
      builder.Add(differing, n > 0 ? it.Key() : it.Key().Reversed());
  }
  GProp_GProps props;
  BRepGProp::VolumeProperties(differing, props);
  return props.Mass();
}

}  // namespace nbemu
