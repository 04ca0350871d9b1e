#include "emulator/modeler/shape_transform.h"

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>

#include "emulator/modeler/occt_convert.h"

namespace nbemu {

Acad::ErrorStatus transformShape(const TopoDS_Shape& shape, const AcGeMatrix3d& m,
                                 TopoDS_Shape& out) {
  const bool affine =
      m.entry[3][0] == 0.0 && m.entry[3][1] == 0.0 && m.entry[3][2] == 0.0 && m.entry[3][3] == 1.0;
  if (!affine || m.isSingular()) return Acad::eInvalidInput;
  if (shape.IsNull()) {
    out = shape;
    return Acad::eOk;
  }
  try {
    gp_Trsf trsf;
    if (occt::toTrsf(m, trsf)) {
      BRepBuilderAPI_Transform move(shape, trsf, false);
      if (!move.IsDone()) return Acad::eGeneralModelingFailure;
      out = move.Shape();
    } else {
      BRepBuilderAPI_GTransform reshape(shape, occt::toGTrsf(m), true);
      if (!reshape.IsDone()) return Acad::eGeneralModelingFailure;
      out = reshape.Shape();
    }
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
  return Acad::eOk;
}

}  // namespace nbemu
