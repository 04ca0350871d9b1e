// The kind of curve entity an edge makes, told from the edge's curve, is the
// kernel adaptor's type of that edge: through trims and transforms, for an
// edge with a curve on a surface only, and in either orientation.
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <GCE2d_MakeCircle.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include "emulator/modeler/curve_geometry.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

using nbemu::curves::Kind;

// The kind the adaptor reads, a circle told from an arc by its ends.
Kind adaptorKind(const TopoDS_Edge& edge) {
  BRepAdaptor_Curve curve(edge);
  switch (curve.GetType()) {
    case GeomAbs_Line:
      return Kind::kLine;
    case GeomAbs_Circle: {
      TopoDS_Vertex first, last;
      TopExp::Vertices(edge, first, last);
      return first.IsSame(last) ? Kind::kCircle : Kind::kArc;
    }
    case GeomAbs_Ellipse:
      return Kind::kEllipse;
    default:
      return Kind::kOther;
  }
}

TopoDS_Edge spline() {
  TColgp_Array1OfPnt points(1, 4);
  points(1) = gp_Pnt(0, 0, 0);
  points(2) = gp_Pnt(1, 2, 0);
  points(3) = gp_Pnt(3, 1, 1);
  points(4) = gp_Pnt(4, 3, 0);
  return BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(GeomAPI_PointsToBSpline(points).Curve()))
      .Edge();
}

// A circle trimmed twice over: the trims are read through to the circle.
TopoDS_Edge arcTrimmedTwice() {
  Handle(Geom_TrimmedCurve) arc =
      GC_MakeArcOfCircle(gp_Circ(gp_Ax2(gp::Origin(), gp::DZ()), 2), 0.0, 2.0, true).Value();
  return BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_TrimmedCurve(arc, 0.5, 1.5))).Edge();
}

// A closed circle lying on a plane as a curve in the plane's parameters,
// with no 3D curve.
TopoDS_Edge circleOnPlaneOnly() {
  Handle(Geom_Plane) plane = new Geom_Plane(gp::XOY());
  TopoDS_Edge edge =
      BRepBuilderAPI_MakeEdge(GCE2d_MakeCircle(gp_Pnt2d(1, 1), 2.0).Value(), plane).Edge();
  return edge;
}

TopoDS_Edge moved(const TopoDS_Edge& edge) {
  gp_Trsf t;
  t.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), 0.7);
  return TopoDS::Edge(BRepBuilderAPI_Transform(edge, t, false).Shape());
}

TEST_F(ModelerTest, AnEdgesKindIsTheAdaptorsType) {
  const gp_Circ circle(gp_Ax2(gp_Pnt(1, 0, 0), gp::DZ()), 2);
  const struct {
    const char* name;
    TopoDS_Edge edge;
    Kind kind;
  } cases[] = {
      {"line", BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 2, 3)).Edge(), Kind::kLine},
      {"arc", BRepBuilderAPI_MakeEdge(circle, 0.0, 1.0).Edge(), Kind::kArc},
      {"circle", BRepBuilderAPI_MakeEdge(circle).Edge(), Kind::kCircle},
      {"ellipse", BRepBuilderAPI_MakeEdge(gp_Elips(gp::XOY(), 3, 1)).Edge(), Kind::kEllipse},
      {"spline", spline(), Kind::kOther},
      {"arc trimmed twice", arcTrimmedTwice(), Kind::kArc},
      {"arc moved (a located edge)", moved(BRepBuilderAPI_MakeEdge(circle, 0.0, 1.0).Edge()),
       Kind::kArc},
      {"circle on a plane only", circleOnPlaneOnly(), Kind::kCircle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.edge.IsNull());
    EXPECT_EQ(adaptorKind(c.edge), c.kind);
    EXPECT_EQ(nbemu::curves::kindOf(c.edge), c.kind);
    EXPECT_EQ(nbemu::curves::kindOf(TopoDS::Edge(c.edge.Reversed())), c.kind);
  }
}

}  // namespace
}  // namespace nbtest
