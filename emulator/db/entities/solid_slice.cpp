// AcDb3dSolid::getSlice: split by a plane face big enough to cross the whole
// solid; each piece goes to the side its centre of mass lies on (a piece
// lies wholly on one side, so its centre does too).
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "emulator/db/entities/solid_shape.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "host/dbbrep.h"

Acad::ErrorStatus AcDb3dSolid::getSlice(const AcGePlane& plane, bool getNegHalfToo,
                                        AcDb3dSolid*& negHalfSolid) {
  negHalfSolid = nullptr;
  if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  if (plane.normal().isZeroLength() || isNull()) return Acad::eInvalidInput;
  const TopoDS_Shape& shape = geometry()->shape();
  try {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    const double size = std::sqrt(box.SquareExtent()) + 1.0;
    const gp_Pnt origin = nbemu::occt::toGp(plane.pointOnPlane());
    const gp_Dir normal(nbemu::occt::toGp(plane.normal()));
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const gp_Pnt centre((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
    // The cutting face is centred on the box centre's foot on the plane.
    const double height = gp_Vec(origin, centre).Dot(gp_Vec(normal));
    if (std::abs(height) > size) return Acad::eOk;  // the plane misses the solid
    const gp_Pnt foot = centre.Translated(gp_Vec(normal) * -height);
    const TopoDS_Face cutter =
        BRepBuilderAPI_MakeFace(gp_Pln(foot, normal), -size, size, -size, size).Face();

    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(shape);
    tools.Append(cutter);
    splitter.SetArguments(arguments);
    splitter.SetTools(tools);
    splitter.Build();
    if (!splitter.IsDone() || splitter.HasErrors()) return Acad::eGeneralModelingFailure;

    BRep_Builder builder;
    TopoDS_Compound positive, negative;
    builder.MakeCompound(positive);
    builder.MakeCompound(negative);
    int positives = 0, negatives = 0;
    for (TopExp_Explorer e(splitter.Shape(), TopAbs_SOLID); e.More(); e.Next()) {
      GProp_GProps props;
      BRepGProp::VolumeProperties(e.Current(), props);
      const bool above = gp_Vec(origin, props.CentreOfMass()).Dot(gp_Vec(normal)) >= 0;
      builder.Add(above ? positive : negative, e.Current());
      ++(above ? positives : negatives);
    }
    if (positives == 0 || negatives == 0) return Acad::eOk;  // all on one side
    geometry()->setShape(nbemu::solidsOf(positive));
    if (getNegHalfToo) {
      negHalfSolid = new AcDb3dSolid();
      negHalfSolid->geometry()->setShape(nbemu::solidsOf(negative));
    }
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
  return Acad::eOk;
}
