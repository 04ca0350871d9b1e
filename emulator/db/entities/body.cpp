// AcDbBody: a B-rep that is neither a solid nor one planar face (a curved
// face of a solid, a shell).
#include "emulator/core/rx_define.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "host/dbbrep.h"

NB_RX_DEFINE_MEMBERS(AcDbBody, AcDbEntity)

AcDbBody::AcDbBody() {
  nbemu::setGeometry(*this, new nbemu::Geometry);
}
