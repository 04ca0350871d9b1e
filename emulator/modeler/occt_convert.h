// Conversions between the host's geometry classes and the kernel's.
#pragma once

#include <TopLoc_Location.hxx>
#include <gp_Dir.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "host/ge/acge.h"

namespace nbemu::occt {

inline gp_Pnt toGp(const AcGePoint3d& p) {
  return gp_Pnt(p.x, p.y, p.z);
}
inline gp_Vec toGp(const AcGeVector3d& v) {
  return gp_Vec(v.x, v.y, v.z);
}
inline AcGePoint3d toAcGe(const gp_Pnt& p) {
  return AcGePoint3d(p.X(), p.Y(), p.Z());
}
inline AcGeVector3d toAcGe(const gp_Vec& v) {
  return AcGeVector3d(v.X(), v.Y(), v.Z());
}
inline AcGeVector3d toAcGe(const gp_Dir& d) {
  return AcGeVector3d(d.X(), d.Y(), d.Z());
}

AcGeMatrix3d toAcGe(const gp_Trsf& trsf);
AcGeMatrix3d toAcGe(const TopLoc_Location& location);
// A similarity (rotation, uniform scale, mirroring, translation) as a gp_Trsf;
// false for any other matrix.
bool toTrsf(const AcGeMatrix3d& m, gp_Trsf& trsf);
gp_GTrsf toGTrsf(const AcGeMatrix3d& m);

}  // namespace nbemu::occt
