// The geometry records of SAT version 400, from the kernel's exact
// geometry in world coordinates: planes, cylinders and cones (one
// cone-surface record each, on one line), spheres and tori analytic;
// B-spline surfaces as spline-surface records in exact form, every other
// free-form surface converted to a B-spline first. Lines, circles, arcs and
// ellipses analytic (straight-curve, ellipse-curve); every other curve as an
// exact intcurve-curve on a B-spline.
#pragma once

#include <optional>
#include <string>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include "emulator/sat/sat_records.h"

namespace nbemu::sat {

// Records written into the table, open: the caller sets them at their place.
struct SurfaceRecord {
  RecordText text;
  // The face's normal is opposite to the written surface's normal: the face
  // is written "reversed".
  bool faceReversed = false;
};

// The surface of face (with its orientation in the shape); nothing, with
// the reason in error, when the kernel cannot give it.
std::optional<SurfaceRecord> surfaceRecord(RecordTable& table, const TopoDS_Face& face,
                                           std::string& error);

// The curve of edge, running in the sense of the edge taken forward, so
// that the edge record is always "forward" against it.
std::optional<RecordText> curveRecord(RecordTable& table, const TopoDS_Edge& edge,
                                      std::string& error);

}  // namespace nbemu::sat
