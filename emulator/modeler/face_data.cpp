#include "emulator/modeler/face_data.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_HArray1OfBox2d.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_Surface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include "emulator/modeler/basis_geometry.h"
#include "emulator/modeler/outer_wire.h"
#include "emulator/modeler/planar_extents.h"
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

// Whether the face is planar, told from its surface's kind alone: the
// surfaces the adaptor takes as they are. Empty for any other surface.
std::optional<bool> kindTellsPlanar(const TopoDS_Face& face) {
  TopLoc_Location location;
  const Geom_Surface* surface = basisSurface(face, location);
  if (!surface) return std::nullopt;
  const Handle(Standard_Type)& type = surface->DynamicType();
  if (type == STANDARD_TYPE(Geom_Plane)) return true;
  if (type == STANDARD_TYPE(Geom_CylindricalSurface) ||
      type == STANDARD_TYPE(Geom_ConicalSurface) || type == STANDARD_TYPE(Geom_SphericalSurface) ||
      type == STANDARD_TYPE(Geom_ToroidalSurface))
    return false;
  return std::nullopt;
}

}  // namespace

bool FaceData::planar() const {
  if (!planar_) {
    const std::optional<bool> told = kindTellsPlanar(face_);
    planar_ = told ? *told : isPlanar(face_);
  }
  return *planar_;
}

const TopoDS_Wire& FaceData::outerWire() const {
  if (!outerWire_) outerWire_ = outerWireOf(face_);
  return *outerWire_;
}

void FaceData::buildLoops() const {
  looped_ = true;
  // One classifier for the whole face tests the point against the polygons
  // of every loop; loop by loop only the holes near it are asked.
  int count = 0;
  for (TopExp_Explorer w(face_, TopAbs_WIRE); w.More() && count < 2; w.Next()) ++count;
  if (count < 2) return;
  // On a closed surface a point may come in another period than the loops'
  // boxes: the face's own classifier puts it back first.
  const BRepAdaptor_Surface surface(face_, false);
  if (surface.IsUPeriodic() || surface.IsVPeriodic()) return;
  // Each loop's bounds once: they give its box and the kernel's outer wire,
  // the first loop unless a later one's bounds hold those of the one taken.
  struct Bounds {
    TopoDS_Wire wire;
    double u0, u1, v0, v1;
  };
  std::vector<Bounds> bounds;
  for (TopExp_Explorer w(face_, TopAbs_WIRE); w.More(); w.Next()) {
    Bounds b{TopoDS::Wire(w.Current()), 0, 0, 0, 0};
    BRepTools::UVBounds(face_, b.wire, b.u0, b.u1, b.v0, b.v1);
    bounds.push_back(b);
  }
  std::size_t outer = 0;
  for (std::size_t k = 1; k < bounds.size(); ++k) {
    const Bounds& b = bounds[k];
    const Bounds& o = bounds[outer];
    if (b.u0 <= o.u0 && b.u1 >= o.u1 && b.v0 <= o.v0 && b.v1 >= o.v1) outer = k;
  }
  if (!outerWire_) outerWire_ = bounds[outer].wire;
  auto loopOf = [](const Bounds& b) {
    Loop loop;
    loop.wire = b.wire;
    loop.box.Update(b.u0, b.v0, b.u1, b.v1);
    return loop;
  };
  loops_.push_back(loopOf(bounds[outer]));
  for (std::size_t k = 0; k < bounds.size(); ++k)
    if (k != outer) loops_.push_back(loopOf(bounds[k]));
  Handle(Bnd_HArray1OfBox2d) boxes = new Bnd_HArray1OfBox2d(1, static_cast<int>(loops_.size()) - 1);
  Bnd_Box2d all;
  for (std::size_t i = 1; i < loops_.size(); ++i) {
    boxes->SetValue(static_cast<int>(i), loops_[i].box);
    all.Add(loops_[i].box);
  }
  holes_ = std::make_unique<Bnd_BoundSortBox2d>();
  holes_->Initialize(all, boxes);
}

TopAbs_State FaceData::classifyAlone(const Loop& loop, double u, double v) const {
  if (!loop.classifier) {
    // The face bounded by that loop alone.
    TopoDS_Face alone = TopoDS::Face(face_.EmptyCopied());
    BRep_Builder().Add(alone, loop.wire);
    loop.classifier = std::make_unique<BRepTopAdaptor_FClass2d>(alone, BRep_Tool::Tolerance(face_));
  }
  return loop.classifier->Perform(gp_Pnt2d(u, v));
}

TopAbs_State FaceData::classify(double u, double v) const {
  if (!looped_) buildLoops();
  if (loops_.empty()) {
    if (!classifier_)
      classifier_ = std::make_unique<BRepTopAdaptor_FClass2d>(face_, BRep_Tool::Tolerance(face_));
    return classifier_->Perform(gp_Pnt2d(u, v));
  }
  // Inside the outer loop and outside every hole near the point: inside.
  const TopAbs_State outer = classifyAlone(loops_.front(), u, v);
  if (outer != TopAbs_IN) return outer;
  const double tolerance = BRep_Tool::Tolerance(face_);
  Bnd_Box2d probe;
  probe.Update(u, v);
  probe.Enlarge(tolerance);
  for (int k : holes_->Compare(probe)) {
    // A face bounded by a hole's loop alone has the hole's inside outside.
    const TopAbs_State inHole = classifyAlone(loops_[static_cast<std::size_t>(k)], u, v);
    if (inHole == TopAbs_OUT) return TopAbs_OUT;
    if (inHole == TopAbs_ON) return TopAbs_ON;
  }
  return TopAbs_IN;
}

double FaceData::area() const {
  if (!area_) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face_, props);
    area_ = props.Mass();
  }
  return *area_;
}

const Bnd_Box& FaceData::extents() const {
  if (!extents_) {
    extents_.emplace();
    if (!planarFaceExtents(face_, *extents_))
      BRepBndLib::AddOptimal(face_, *extents_, false, false);
  }
  return *extents_;
}

const std::optional<FaceData::Frame>& FaceData::frame() const {
  if (framed_) return frame_;
  framed_ = true;
  try {
    BRepAdaptor_Surface surface(face_, false);
    // A plane's derivatives are the same at every point: its bounds are
    // only wanted for the middle, the origin of a face without vertices.
    const bool plane = surface.GetType() == GeomAbs_Plane;
    std::optional<gp_Pnt> corner;
    const TopoDS_Wire& outer = outerWire();
    if (!outer.IsNull()) {
      TopExp_Explorer vertex(outer, TopAbs_VERTEX);
      if (vertex.More()) corner = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
    }
    double u = 0, v = 0;
    if (!plane || !corner) {
      if (!plane) surface.Initialize(face_);
      double u0, u1, v0, v1;
      BRepTools::UVBounds(face_, u0, u1, v0, v1);
      u = (u0 + u1) / 2;
      v = (v0 + v1) / 2;
    }
    gp_Pnt middle;
    gp_Vec du, dv;
    surface.D1(u, v, middle, du, dv);
    gp_Vec normal = du.Crossed(dv);
    if (normal.Magnitude() <= gp::Resolution() || du.Magnitude() <= gp::Resolution()) return frame_;
    normal.Normalize();
    if (face_.Orientation() == TopAbs_REVERSED) normal.Reverse();
    Frame frame{middle, du.Normalized(), normal};
    if (corner) frame.origin = ontoSurface(face_, surface, *corner);
    frame_ = frame;
  } catch (const Standard_Failure&) {
    frame_.reset();
  }
  return frame_;
}

}  // namespace nbemu
