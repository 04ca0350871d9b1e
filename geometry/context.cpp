#include "host/ge/gegbl.h"

AcGeTol AcGeContext::gTol;
