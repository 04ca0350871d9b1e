// AcGePoint3dArray: a growable array of points.
#pragma once

#include "host/acarray.h"
#include "host/ge/gepnt3d.h"

typedef AcArray<AcGePoint3d> AcGePoint3dArray;
