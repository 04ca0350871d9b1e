// AcDbRegion: one planar face. Its normal is the surface normal, flipped
// when the face is reversed in its shape, so that a face of a solid has the
// normal pointing out of the solid. Its plane has the origin at the first
// vertex of the face's outer wire (as the kernel lists it) put onto the
// face's surface, the first axis along the surface's u direction and the
// second axis normal x first (see FaceData::frame).
#include <Standard_Failure.hxx>

#include "emulator/core/rx_define.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/face_data.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "host/dbbrep.h"

NB_RX_DEFINE_MEMBERS(AcDbRegion, AcDbEntity)

namespace {
// The frame is kept with the face (and shared with the solid it came from).
const nbemu::FaceData::Frame* frameOf(const AcDbRegion& region) {
  const nbemu::Geometry* g = nbemu::geometryOf(region);
  if (!g || g->isEmpty()) return nullptr;
  try {
    const std::shared_ptr<nbemu::FaceData>& data = g->faceData(1);
    if (!data) return nullptr;
    const auto& frame = data->frame();
    return frame ? &*frame : nullptr;
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}
}  // namespace

AcDbRegion::AcDbRegion() {
  nbemu::setGeometry(*this, new nbemu::Geometry);
}

Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane) const {
  const nbemu::FaceData::Frame* frame = frameOf(*this);
  if (!frame) return Acad::eNotApplicable;
  const AcGePoint3d origin = nbemu::occt::toAcGe(frame->origin);
  const AcGeVector3d x = nbemu::occt::toAcGe(frame->x);
  const AcGeVector3d y = nbemu::occt::toAcGe(frame->normal).crossProduct(x);
  plane.set(origin + x, origin, origin + y);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& normal) const {
  const nbemu::FaceData::Frame* frame = frameOf(*this);
  if (!frame) return Acad::eNotApplicable;
  normal = nbemu::occt::toAcGe(frame->normal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
  if (!nbemu::geometryOf(*this) || nbemu::geometryOf(*this)->isEmpty()) return Acad::eNotApplicable;
  try {
    area = nbemu::geometryOf(*this)->area();
  } catch (const Standard_Failure&) {
    return Acad::eGeneralModelingFailure;
  }
  return Acad::eOk;
}
