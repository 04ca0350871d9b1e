/*
 * Copies transforms entry by entry between the host's matrix and the kernel's classes, translation
 * in the fourth column; only toTrsf can refuse.
 */
#include "emulator/modeler/occt_convert.h"

#include <Standard_Failure.hxx>
#include <gp_Mat.hxx>
#include <gp_XYZ.hxx>

namespace nbemu::occt {

AcGeMatrix3d toAcGe(const gp_Trsf& trsf) {
  AcGeMatrix3d m;
  // The kernel counts from 1, so entry[0][3], the x translation, is Value(1, 4); the bottom row
  // stays as constructed.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m.entry[r][c] = trsf.Value(r + 1, c + 1);
  return m;
}

AcGeMatrix3d toAcGe(const TopLoc_Location& location) {
  return toAcGe(location.Transformation());
}

bool toTrsf(const AcGeMatrix3d& m, gp_Trsf& trsf) {
  if (!m.isUniScaledOrtho()) return false;
  try {
    // SetValues throws on a singular 3x3 part, which also ends as false.
    trsf.SetValues(m.entry[0][0], m.entry[0][1], m.entry[0][2], m.entry[0][3], m.entry[1][0],
                   m.entry[1][1], m.entry[1][2], m.entry[1][3], m.entry[2][0], m.entry[2][1],
                   m.entry[2][2], m.entry[2][3]);
  } catch (const Standard_Failure&) {
    return false;
  }
  return true;
}

// Needs no check: a gp_GTrsf also holds shear and uneven scaling.
gp_GTrsf toGTrsf(const AcGeMatrix3d& m) {
  gp_GTrsf g;
  g.SetVectorialPart(gp_Mat(m.entry[0][0], m.entry[0][1], m.entry[0][2], m.entry[1][0],
                            m.entry[1][1], m.entry[1][2], m.entry[2][0], m.entry[2][1],
                            m.entry[2][2]));
  g.SetTranslationPart(gp_XYZ(m.entry[0][3], m.entry[1][3], m.entry[2][3]));
  return g;
}

}  // namespace nbemu::occt
