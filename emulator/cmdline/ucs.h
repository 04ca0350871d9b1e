// The current user coordinate system: points typed, picked and snapped come
// in it; the drawing holds world coordinates. The world is current until a
// command makes another one current.
#pragma once

#include "host/ge/acge.h"

namespace nbemu {

class Ucs {
 public:
  // The UCS as origin and axes in world coordinates (x, y unit and
  // perpendicular); setWorld makes the world current again.
  void set(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);
  void setWorld();
  bool isWorld() const { return world_; }

  AcGePoint3d toWorld(const AcGePoint3d& ucsPoint) const { return toWorld_ * ucsPoint; }
  AcGePoint3d fromWorld(const AcGePoint3d& worldPoint) const { return fromWorld_ * worldPoint; }
  AcGeVector3d toWorld(const AcGeVector3d& ucsVector) const { return toWorld_ * ucsVector; }
  AcGeVector3d fromWorld(const AcGeVector3d& worldVector) const { return fromWorld_ * worldVector; }
  const AcGeMatrix3d& ucsToWorld() const { return toWorld_; }

 private:
  AcGeMatrix3d toWorld_;
  AcGeMatrix3d fromWorld_;
  bool world_ = true;
};

}  // namespace nbemu
