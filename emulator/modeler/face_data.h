// What the host keeps of one face between queries: whether it is planar,
// its classifier in the surface's parameters, and the frame a region of it
// reports. Built on first use and kept with the shape the face belongs to;
// the entities made from that face share it, so a region asked for its
// plane a thousand times works it out once.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <Bnd_BoundSortBox2d.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_Box2d.hxx>

#include <BRepTopAdaptor_FClass2d.hxx>
#include <TopAbs_State.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

namespace nbemu {

class GeometryIndex;

class FaceData {
 public:
  explicit FaceData(const TopoDS_Face& face) : face_(face) {}

  const TopoDS_Face& face() const { return face_; }
  bool planar() const;
  // Where the surface point (u, v) lies against the face's loops. A face
  // with holes has each loop classified apart, and only the loops whose box
  // holds the point are asked: the cost does not grow with the holes.
  TopAbs_State classify(double u, double v) const;

  // The kernel's outer wire of the face (cached; on a plane only the loops
  // near the outer one are bounded, see outer_wire.h).
  const TopoDS_Wire& outerWire() const;

  // The face's plane as a region gives it: the origin is the first vertex of
  // the outer wire, put onto the surface (a vertex carries tolerance and may
  // lie off it); the first axis is the surface's u direction at the middle
  // of its bounds; the normal points out of the solid. Null when the surface
  // gives no normal there.
  // The face's area and tight box.
  double area() const;
  const Bnd_Box& extents() const;

  struct Frame {
    gp_Pnt origin;
    gp_Vec x, normal;
  };
  const std::optional<Frame>& frame() const;

  // The maps and boxes of the face as a shape of its own, kept for every
  // entity made from it (null until the first of them needs them).
  std::shared_ptr<GeometryIndex>& aloneIndex() const { return aloneIndex_; }

 private:
  // One loop of a face with holes: its box in the surface's parameters and
  // a classifier of the face bounded by that loop alone (built when asked).
  struct Loop {
    TopoDS_Wire wire;
    Bnd_Box2d box;
    mutable std::unique_ptr<BRepTopAdaptor_FClass2d> classifier;
  };
  void buildLoops() const;
  TopAbs_State classifyAlone(const Loop& loop, double u, double v) const;

  TopoDS_Face face_;
  mutable std::optional<bool> planar_;
  mutable std::unique_ptr<BRepTopAdaptor_FClass2d> classifier_;  // one loop
  mutable std::optional<TopoDS_Wire> outerWire_;
  mutable bool looped_ = false;
  mutable std::vector<Loop> loops_;  // with holes: the outer loop first
  mutable std::unique_ptr<Bnd_BoundSortBox2d> holes_;
  mutable std::optional<double> area_;
  mutable std::optional<Bnd_Box> extents_;
  mutable bool framed_ = false;
  mutable std::optional<Frame> frame_;
  mutable std::shared_ptr<GeometryIndex> aloneIndex_;
};

}  // namespace nbemu
