// What the curve entities ask of their edge: its kind, end points, closest
// points and the values of circles and ellipses; and the edges they are
// built from.
#pragma once

#include <TopoDS_Edge.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

namespace nbemu::curves {

enum class Kind { kLine, kArc, kCircle, kEllipse, kOther };
Kind kindOf(const TopoDS_Edge& edge);

// First and last point in the edge's own sense (its orientation counts).
bool endPoints(const TopoDS_Edge& edge, gp_Pnt& start, gp_Pnt& end);
bool isClosed(const TopoDS_Edge& edge);
// The point of the edge nearest given; with extend, of its line unbounded
// or of its whole circle or ellipse (other curves do not extend).
bool closestPoint(const TopoDS_Edge& edge, const gp_Pnt& given, bool extend, gp_Pnt& closest);

// The reference direction angles are measured from: the host's
// arbitrary-axis rule applied to the normal.
gp_Dir referenceAxis(const gp_Dir& normal);

// A circular edge as the host describes an arc: it runs counter-clockwise
// about normal from startAngle to endAngle (both in [0, 2pi), endAngle may be
// the smaller when the arc passes the reference direction).
struct CircleData {
  gp_Pnt center;
  gp_Dir normal;
  double radius = 0;
  double startAngle = 0;
  double endAngle = 0;
};
bool circleData(const TopoDS_Edge& edge, CircleData& data);

struct EllipseData {
  gp_Pnt center;
  gp_Dir normal;
  gp_Vec majorAxis;  // its length is the major radius
  double radiusRatio = 1;
};
bool ellipseData(const TopoDS_Edge& edge, EllipseData& data);

// Null edges when the input is degenerate.
TopoDS_Edge makeLine(const gp_Pnt& start, const gp_Pnt& end);
TopoDS_Edge makeArc(const gp_Pnt& center, const gp_Vec& normal, double radius, double startAngle,
                    double endAngle);
TopoDS_Edge makeCircle(const gp_Pnt& center, const gp_Vec& normal, double radius);

}  // namespace nbemu::curves
