#include "emulator/cmdline/ucs.h"

namespace nbemu {

void Ucs::set(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis) {
  AcGeVector3d x = xAxis.normal();
  AcGeVector3d y = yAxis.normal();
  toWorld_.setCoordSystem(origin, x, y, x.crossProduct(y));
  fromWorld_ = toWorld_.inverse();
  world_ = false;
}

void Ucs::setWorld() {
  toWorld_.setToIdentity();
  fromWorld_.setToIdentity();
  world_ = true;
}

}  // namespace nbemu
