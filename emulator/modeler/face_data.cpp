#include "emulator/modeler/face_data.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include "emulator/modeler/subentity_factory.h"

namespace nbemu {

namespace {

// The point of the face's surface nearest p (p itself when the kernel
// finds none).
gp_Pnt ontoSurface(const TopoDS_Face& face, const BRepAdaptor_Surface& surface, const gp_Pnt& p) {
  if (surface.GetType() == GeomAbs_Plane) {
    const gp_Pln plane = surface.Plane();
    const gp_Vec n(plane.Axis().Direction());
    return p.Translated(-n * gp_Vec(plane.Location(), p).Dot(n));
  }
  TopLoc_Location location;
  Handle(Geom_Surface) s = BRep_Tool::Surface(face, location);
  if (s.IsNull()) return p;
  const gp_Trsf toWorld = location.Transformation();
  GeomAPI_ProjectPointOnSurf projection(p.Transformed(toWorld.Inverted()), s);
  if (!projection.IsDone() || projection.NbPoints() == 0) return p;
  return projection.NearestPoint().Transformed(toWorld);
}

}  // namespace

bool FaceData::planar() const {
  if (!planar_) planar_ = isPlanar(face_);
  return *planar_;
}

TopAbs_State FaceData::classify(double u, double v) const {
  if (!classifier_)
    classifier_ = std::make_unique<BRepTopAdaptor_FClass2d>(face_, BRep_Tool::Tolerance(face_));
  return classifier_->Perform(gp_Pnt2d(u, v));
}

const std::optional<FaceData::Frame>& FaceData::frame() const {
  if (framed_) return frame_;
  framed_ = true;
  try {
    BRepAdaptor_Surface surface(face_);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face_, u0, u1, v0, v1);
    gp_Pnt middle;
    gp_Vec du, dv;
    surface.D1((u0 + u1) / 2, (v0 + v1) / 2, middle, du, dv);
    gp_Vec normal = du.Crossed(dv);
    if (normal.Magnitude() <= gp::Resolution() || du.Magnitude() <= gp::Resolution()) return frame_;
    normal.Normalize();
    if (face_.Orientation() == TopAbs_REVERSED) normal.Reverse();
    Frame frame{middle, du.Normalized(), normal};
    const TopoDS_Wire outer = BRepTools::OuterWire(face_);
    if (!outer.IsNull()) {
      TopExp_Explorer vertex(outer, TopAbs_VERTEX);
      if (vertex.More())
        frame.origin =
            ontoSurface(face_, surface, BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())));
    }
    frame_ = frame;
  } catch (const Standard_Failure&) {
    frame_.reset();
  }
  return frame_;
}

}  // namespace nbemu
