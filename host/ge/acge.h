// The whole geometry library in one include.
#pragma once

#include "host/ge/geexport.h"
#include "host/ge/gegbl.h"
#include "host/ge/geline3d.h"
#include "host/ge/gemat3d.h"
#include "host/ge/geplane.h"
#include "host/ge/gepnt3d.h"
#include "host/ge/gept3dar.h"
#include "host/ge/getol.h"
#include "host/ge/gevec3d.h"
