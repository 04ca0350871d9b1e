// The arbitrary-axis rule of object coordinates: the x axis a plane with a
// given normal gets when nothing else fixes it.
#pragma once

#include "host/ge/gevec3d.h"

namespace nbge {

// For a unit normal n: unit(Y x n) when |n.x| and |n.y| are both below 1/64
// (n is near the world Z axis), else unit(Z x n). Zero for a zero normal.
AcGeVector3d arbitraryXAxis(const AcGeVector3d& unitNormal);

}  // namespace nbge
