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

void FaceData::buildLoops() const {
  looped_ = true;
  constexpr int kFewLoops = 8;  // one classifier for the face is as quick
  int count = 0;
  for (TopExp_Explorer w(face_, TopAbs_WIRE); w.More() && count <= kFewLoops; w.Next()) ++count;
  if (count <= kFewLoops) return;
  // On a closed surface a point may come in another period than the loops'
  // boxes: the face's own classifier puts it back first.
  const BRepAdaptor_Surface surface(face_, false);
  if (surface.IsUPeriodic() || surface.IsVPeriodic()) return;
  const TopoDS_Wire outer = BRepTools::OuterWire(face_);
  if (outer.IsNull()) return;
  BRep_Builder builder;
  auto loopOf = [&](const TopoDS_Wire& wire) {
    Loop loop;
    loop.alone = TopoDS::Face(face_.EmptyCopied());
    builder.Add(loop.alone, wire);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face_, wire, u0, u1, v0, v1);
    loop.box.Update(u0, v0, u1, v1);
    return loop;
  };
  loops_.push_back(loopOf(outer));
  for (TopExp_Explorer w(face_, TopAbs_WIRE); w.More(); w.Next())
    if (!w.Current().IsSame(outer)) loops_.push_back(loopOf(TopoDS::Wire(w.Current())));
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
  if (!loop.classifier)
    loop.classifier =
        std::make_unique<BRepTopAdaptor_FClass2d>(loop.alone, BRep_Tool::Tolerance(face_));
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
    BRepBndLib::AddOptimal(face_, *extents_, false, false);
  }
  return *extents_;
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
