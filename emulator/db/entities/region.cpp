// AcDbRegion: one planar face. Its normal is the surface normal, flipped
// when the face is reversed in its shape, so that a face of a solid has the
// normal pointing out of the solid. Its plane has the origin at the first
// vertex of the face's outer wire (as the kernel lists it), the first axis
// along the surface's u direction and the second axis normal x first.
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include "emulator/core/rx_define.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/occt_convert.h"
#include "host/dbbrep.h"

NB_RX_DEFINE_MEMBERS(AcDbRegion, AcDbEntity)

namespace {
struct FaceFrame {
  gp_Pnt origin;
  gp_Vec x, normal;
};

bool frameOf(const AcDbRegion& region, FaceFrame& frame) {
  const nbemu::Geometry* g = nbemu::geometryOf(region);
  if (!g || g->isEmpty() || g->faceCount() < 1) return false;
  const TopoDS_Face& face = g->face(1);
  try {
    BRepAdaptor_Surface surface(face);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    gp_Pnt middle;
    gp_Vec du, dv;
    surface.D1((u0 + u1) / 2, (v0 + v1) / 2, middle, du, dv);
    gp_Vec normal = du.Crossed(dv);
    if (normal.Magnitude() <= gp::Resolution() || du.Magnitude() <= gp::Resolution()) return false;
    normal.Normalize();
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    frame.normal = normal;
    frame.x = du.Normalized();
    frame.origin = middle;
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    if (!outer.IsNull()) {
      TopExp_Explorer vertex(outer, TopAbs_VERTEX);
      if (vertex.More()) frame.origin = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
    }
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}
}  // namespace

AcDbRegion::AcDbRegion() {
  nbemu::setGeometry(*this, new nbemu::Geometry);
}

Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane) const {
  FaceFrame frame;
  if (!frameOf(*this, frame)) return Acad::eNotApplicable;
  const AcGePoint3d origin = nbemu::occt::toAcGe(frame.origin);
  const AcGeVector3d x = nbemu::occt::toAcGe(frame.x);
  const AcGeVector3d y = nbemu::occt::toAcGe(frame.normal).crossProduct(x);
  plane.set(origin + x, origin, origin + y);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& normal) const {
  FaceFrame frame;
  if (!frameOf(*this, frame)) return Acad::eNotApplicable;
  normal = nbemu::occt::toAcGe(frame.normal);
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
