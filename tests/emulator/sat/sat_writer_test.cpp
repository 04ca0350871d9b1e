// The SAT writer on shapes of the kernel: the file's structure, the numbers
// of its analytic surfaces and curves against the kernel's, B-splines in
// exact form, and the verdict of an independent reader on every shape and
// every shared model.
#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Elips.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <memory>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/sat/sat_writer.h"
#include "tests/emulator/sat/sat_checks.h"
#include "tests/emulator/sat/sat_text.h"

namespace nbtest {
namespace {

const nbemu::sat::SatHeader kHeader{"nbhost", "ACIS 4.00 NT", "Mon Jan 01 00:00:00 2024"};

SatText satOf(const TopoDS_Shape& shape) {
  std::string error;
  std::optional<std::string> text = nbemu::sat::writeSat({shape}, error, kHeader);
  EXPECT_TRUE(text) << error;
  std::optional<SatText> sat = parseSat(text.value_or(""), error);
  EXPECT_TRUE(sat) << error;
  return sat.value_or(SatText());
}

std::vector<double> firstReals(const SatRecord& r, std::size_t count) {
  return SatText::reals(r, 0, count);
}

gp_Vec vec(const std::vector<double>& v, std::size_t at) {
  return gp_Vec(v[at], v[at + 1], v[at + 2]);
}
gp_Pnt pnt(const std::vector<double>& v, std::size_t at) {
  return gp_Pnt(v[at], v[at + 1], v[at + 2]);
}

// What the kernel says a SAT file of shape must hold: faces and edges as
// the host numbers them (no seams, no degenerated edges) and their vertices.
struct KernelCounts {
  int faces = 0, edges = 0, vertices = 0;
};
KernelCounts countsOf(const TopoDS_Shape& shape) {
  nbemu::Geometry g(shape);
  KernelCounts c;
  c.faces = g.faceCount();
  c.edges = g.edgeCount();
  TopTools_IndexedMapOfShape vertices;
  for (int i = 1; i <= g.edgeCount(); ++i) TopExp::MapShapes(g.edge(i), TopAbs_VERTEX, vertices);
  c.vertices = vertices.Extent();
  return c;
}

TopoDS_Shape plateWithHole() {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(100, 50, 3)).Shape();
  TopoDS_Shape pin = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 25, -1), gp::DZ()), 10, 5).Shape();
  return BRepAlgoAPI_Cut(plate, pin).Shape();
}

// A free-form face: a rational B-spline patch of degree 2 by 3.
TopoDS_Face bsplineFace() {
  TColgp_Array2OfPnt poles(1, 3, 1, 4);
  TColStd_Array2OfReal weights(1, 3, 1, 4);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) {
      poles(i, j) = gp_Pnt(10.0 * i, 10.0 * j, (i == 2 && j > 1 && j < 4) ? 8.0 : 0.0);
      weights(i, j) = (i == 2 && j == 2) ? 2.0 : 1.0;
    }
  TColStd_Array1OfReal uKnots(1, 2), vKnots(1, 2);
  TColStd_Array1OfInteger uMults(1, 2), vMults(1, 2);
  uKnots(1) = 0, uKnots(2) = 1, vKnots(1) = 0, vKnots(2) = 2;
  uMults(1) = uMults(2) = 3;
  vMults(1) = vMults(2) = 4;
  Handle(Geom_BSplineSurface) surface =
      new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, 2, 3);
  return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

TEST(SatWriter, HeaderRecordsPointersAndEnd) {
  std::string error;
  std::optional<std::string> text = nbemu::sat::writeSat(
      {BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(10, 20, 30)).Shape()}, error, kHeader);
  ASSERT_TRUE(text) << error;
  EXPECT_EQ(text->rfind("End-of-ACIS-data\n"), text->size() - 17);
  std::optional<SatText> sat = parseSat(*text, error);
  ASSERT_TRUE(sat) << error;
  EXPECT_EQ(sat->header[0], "400 0 1 0");
  EXPECT_EQ(sat->header[1], "6 nbhost 12 ACIS 4.00 NT 24 Mon Jan 01 00:00:00 2024");
  EXPECT_EQ(sat->header[2], "1 9.9999999999999995e-07 1e-10");
  EXPECT_TRUE(sat->ended);

  const std::map<std::string, std::size_t> expected = {
      {"body", 1},  {"lump", 1},          {"shell", 1},          {"face", 6},
      {"loop", 6},  {"coedge", 24},       {"edge", 12},          {"vertex", 8},
      {"point", 8}, {"plane-surface", 6}, {"straight-curve", 12}};
  std::size_t all = 0;
  for (const auto& [type, count] : expected) {
    EXPECT_EQ(sat->ofType(type).size(), count) << type;
    all += count;
  }
  EXPECT_EQ(sat->records.size(), all) << "no other records";
  for (const SatRecord& r : sat->records) {
    EXPECT_EQ(r.attribute, "$-1") << r.line;
    EXPECT_EQ(r.line.rfind(r.type + " $-1", 0), 0u) << "no index prefix: " << r.line;
    for (const std::string& t : r.tokens) {
      if (t[0] != '$') continue;
      std::optional<int> index = SatText::pointerIndex(t);
      ASSERT_TRUE(index) << r.line;
      EXPECT_LT(*index, static_cast<int>(sat->records.size())) << r.line;
      EXPECT_GE(*index, -1) << r.line;
    }
  }
  // Each face of a closed solid is single sided.
  for (const SatRecord* face : sat->ofType("face")) EXPECT_EQ(face->tokens.back(), "single");
}

// Where the kernel's outward normal of the curved face points: away from
// the axis (true) or towards it.
bool normalPointsAway(const TopoDS_Face& face, const gp_Ax1& axis) {
  BRepAdaptor_Surface s(face);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  gp_Pnt p;
  gp_Vec du, dv;
  s.D1((u0 + u1) / 2, (v0 + v1) / 2, p, du, dv);
  gp_Vec n = du.Crossed(dv);
  if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
  gp_Vec radial(axis.Location(), p);
  radial -= gp_Vec(axis.Direction()) * radial.Dot(gp_Vec(axis.Direction()));
  return n.Dot(radial) > 0;
}

struct ConeCase {
  const char* name;
  TopoDS_Shape shape;
};

// Placed by a location of the shape, not in its geometry: the writer must
// take the placement in.
TopoDS_Shape placed(const TopoDS_Shape& shape) {
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0.3)), 0.7);
  gp_Trsf shift;
  shift.SetTranslation(gp_Vec(10.5, -3.25, 7));
  return shape.Moved(TopLoc_Location(shift * turn));
}

TEST(SatWriter, ConeSurfacesCarryTheKernelsAxisRadiusAndAngle) {
  const gp_Ax2 tilted(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 1), gp_Dir(1, 0, 0));
  const ConeCase cases[] = {
      {"placed cylinder", placed(BRepPrimAPI_MakeCylinder(4, 5).Shape())},
      {"placed cone to an apex", placed(BRepPrimAPI_MakeCone(3, 0, 5).Shape())},
      {"placed hole", placed(plateWithHole())},
      {"cylinder", BRepPrimAPI_MakeCylinder(tilted, 4, 5).Shape()},
      {"widening cone", BRepPrimAPI_MakeCone(tilted, 2, 6, 5).Shape()},
      {"narrowing cone", BRepPrimAPI_MakeCone(tilted, 6, 2, 5).Shape()},
      {"cone to an apex", BRepPrimAPI_MakeCone(tilted, 3, 0, 5).Shape()},
      {"cone from an apex", BRepPrimAPI_MakeCone(tilted, 0, 3, 5).Shape()},
      {"hole", plateWithHole()},
  };
  for (const ConeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SatText sat = satOf(c.shape);
    std::vector<const SatRecord*> cones = sat.ofType("cone-surface");
    ASSERT_EQ(cones.size(), 1u);
    // Its face in the kernel.
    TopoDS_Face face;
    for (TopExp_Explorer f(c.shape, TopAbs_FACE); f.More(); f.Next()) {
      BRepAdaptor_Surface s(TopoDS::Face(f.Current()));
      if (s.GetType() == GeomAbs_Cylinder || s.GetType() == GeomAbs_Cone)
        face = TopoDS::Face(f.Current());
    }
    ASSERT_FALSE(face.IsNull());
    BRepAdaptor_Surface kernel(face);
    const gp_Ax1 axis =
        kernel.GetType() == GeomAbs_Cylinder ? kernel.Cylinder().Axis() : kernel.Cone().Axis();
    const double semiAngle = kernel.GetType() == GeomAbs_Cylinder ? 0 : kernel.Cone().SemiAngle();

    const std::vector<double> v = firstReals(*cones[0], 13);
    ASSERT_EQ(v.size(), 13u) << cones[0]->line;
    const gp_Pnt center = pnt(v, 0);
    const gp_Vec direction = vec(v, 3), major = vec(v, 6);
    EXPECT_LT(gp_Lin(axis).Distance(center), 1e-9) << "the centre lies on the axis";
    EXPECT_TRUE(direction.IsEqual(gp_Vec(axis.Direction()), 1e-12, 1e-12)) << "the unit axis";
    EXPECT_NEAR(major.Dot(direction), 0, 1e-12) << "the major axis is radial";
    EXPECT_EQ(v[9], 1) << "ratio";
    EXPECT_NEAR(v[10], std::sin(semiAngle), 1e-15);
    EXPECT_NEAR(v[11], std::cos(semiAngle), 1e-15);
    EXPECT_DOUBLE_EQ(v[12], major.Magnitude()) << "the u scale is the radius";
    // The end of the major axis lies on the kernel's surface.
    if (kernel.GetType() == GeomAbs_Cylinder) {
      EXPECT_DOUBLE_EQ(major.Magnitude(), kernel.Cylinder().Radius());
    } else {
      const gp_Cone cone = kernel.Cone();
      const double along = gp_Vec(cone.Apex(), center).Dot(gp_Vec(axis.Direction()));
      EXPECT_NEAR(major.Magnitude(), std::fabs(along * std::tan(semiAngle)), 1e-9);
      EXPECT_GT(major.Magnitude(), 1e-6);
    }
    // The record's line: keyword, attribute, the numbers, the ranges.
    EXPECT_NE(cones[0]->line.find(" I I "), std::string::npos);
    EXPECT_NE(cones[0]->line.find(" forward I I I I #"), std::string::npos);
    // The face is forward when its normal points away from the axis.
    for (const SatRecord* f : sat.ofType("face")) {
      std::optional<int> surface = SatText::pointerIndex(f->tokens[4]);
      ASSERT_TRUE(surface);
      if (sat.records[static_cast<std::size_t>(*surface)].type != "cone-surface") continue;
      EXPECT_EQ(f->tokens[5], normalPointsAway(face, axis) ? "forward" : "reversed");
    }
  }
}

TEST(SatWriter, HoleFacesFaceTheAxis) {
  SatText sat = satOf(plateWithHole());
  for (const SatRecord* f : sat.ofType("face")) {
    const SatRecord& surface =
        sat.records[static_cast<std::size_t>(*SatText::pointerIndex(f->tokens[4]))];
    if (surface.type == "cone-surface") {
      EXPECT_EQ(f->tokens[5], "reversed");
    }
  }
}

TEST(SatWriter, SpheresAndToriAreAnalyticAndTheirFacesHaveNoLoops) {
  SatText sphere = satOf(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 7).Shape());
  ASSERT_EQ(sphere.ofType("sphere-surface").size(), 1u);
  std::vector<double> s = firstReals(*sphere.ofType("sphere-surface")[0], 10);
  EXPECT_EQ(pnt(s, 0).Distance(gp_Pnt(1, 2, 3)), 0);
  EXPECT_EQ(s[3], 7);
  EXPECT_TRUE(vec(s, 7).IsEqual(gp_Vec(0, 0, 1), 1e-15, 1e-15)) << "the pole";
  EXPECT_EQ(sphere.ofType("face")[0]->tokens[1], "$-1") << "a whole sphere has no loop";
  EXPECT_TRUE(sphere.ofType("edge").empty());

  SatText torus = satOf(BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 5), gp::DX()), 20, 4).Shape());
  ASSERT_EQ(torus.ofType("torus-surface").size(), 1u);
  std::vector<double> t = firstReals(*torus.ofType("torus-surface")[0], 11);
  EXPECT_EQ(pnt(t, 0).Distance(gp_Pnt(0, 0, 5)), 0);
  EXPECT_TRUE(vec(t, 3).IsEqual(gp_Vec(1, 0, 0), 1e-15, 1e-15));
  EXPECT_EQ(t[6], 20);
  EXPECT_EQ(t[7], 4);
  EXPECT_EQ(torus.ofType("face")[0]->tokens[1], "$-1");
}

TEST(SatWriter, CirclesAndEllipsesAreEllipseCurves) {
  // A cylinder: two circles, each its own loop on the side face.
  SatText cylinder =
      satOf(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 0, 0), gp::DZ()), 3, 8).Shape());
  ASSERT_EQ(cylinder.ofType("ellipse-curve").size(), 2u);
  for (const SatRecord* e : cylinder.ofType("ellipse-curve")) {
    std::vector<double> v = firstReals(*e, 10);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], 0);
    EXPECT_TRUE(v[2] == 0 || v[2] == 8);
    EXPECT_TRUE(vec(v, 3).IsParallel(gp_Vec(0, 0, 1), 1e-15));
    EXPECT_DOUBLE_EQ(vec(v, 6).Magnitude(), 3);
    EXPECT_EQ(v[9], 1);
  }
  EXPECT_EQ(cylinder.ofType("loop").size(), 4u) << "two caps, and two loops on the side";
  EXPECT_EQ(cylinder.ofType("edge").size(), 2u) << "no seam edge";
  // Placed by a location: each circle where the kernel puts it.
  const TopoDS_Shape moved =
      placed(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 0, 0), gp::DZ()), 3, 8).Shape());
  std::vector<gp_Circ> circles;
  for (TopExp_Explorer e(moved, TopAbs_EDGE); e.More(); e.Next())
    if (BRepAdaptor_Curve c(TopoDS::Edge(e.Current())); c.GetType() == GeomAbs_Circle)
      circles.push_back(c.Circle());
  const SatText movedSat = satOf(moved);
  ASSERT_EQ(movedSat.ofType("ellipse-curve").size(), 2u);
  for (const SatRecord* e : movedSat.ofType("ellipse-curve")) {
    std::vector<double> v = firstReals(*e, 10);
    bool found = false;
    for (const gp_Circ& c : circles)
      found = found || (c.Location().Distance(pnt(v, 0)) < 1e-12 &&
                        vec(v, 3).IsParallel(gp_Vec(c.Axis().Direction()), 1e-12));
    EXPECT_TRUE(found) << e->line;
  }

  // A planar face bounded by one ellipse.
  const gp_Elips ellipse(gp_Ax2(gp_Pnt(1, 1, 1), gp::DZ(), gp::DY()), 6, 2);
  TopoDS_Face face = BRepBuilderAPI_MakeFace(
                         BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ellipse).Edge()).Wire())
                         .Face();
  SatText region = satOf(face);
  ASSERT_EQ(region.ofType("ellipse-curve").size(), 1u);
  std::vector<double> v = firstReals(*region.ofType("ellipse-curve")[0], 10);
  EXPECT_EQ(pnt(v, 0).Distance(gp_Pnt(1, 1, 1)), 0);
  EXPECT_TRUE(vec(v, 6).IsEqual(gp_Vec(0, 6, 0), 1e-12, 1e-12))
      << "the major axis, its length the radius";
  EXPECT_DOUBLE_EQ(v[9], 2.0 / 6.0);
  // One face alone is a sheet: double sided, outside.
  const SatRecord& f = *region.ofType("face")[0];
  EXPECT_EQ(f.tokens[f.tokens.size() - 2], "double");
  EXPECT_EQ(f.tokens.back(), "out");
  EXPECT_EQ(region.ofType("coedge")[0]->tokens[2], "$-1") << "a lone coedge has no partner";
}

TEST(SatWriter, BSplinesAreWrittenInExactForm) {
  const TopoDS_Face face = bsplineFace();
  SatText sat = satOf(face);
  ASSERT_EQ(sat.ofType("spline-surface").size(), 1u);
  const SatRecord& s = *sat.ofType("spline-surface")[0];
  // forward { exactsur full nurbs 2 3 open open none none 2 2 <knots> <poles> 0 } I I I I
  const std::vector<std::string> head(s.tokens.begin(), s.tokens.begin() + 13);
  EXPECT_EQ(head, (std::vector<std::string>{"forward", "{", "exactsur", "full", "nurbs", "2", "3",
                                            "open", "open", "none", "none", "2", "2"}));
  // The end knots counted degree times, not degree + 1.
  EXPECT_EQ(std::vector<std::string>(s.tokens.begin() + 13, s.tokens.begin() + 21),
            (std::vector<std::string>{"0", "2", "1", "2", "0", "3", "2", "3"}));
  // 3 x 4 poles, u outer, each x y z w.
  const std::vector<double> poles = SatText::reals(s, 21, 48);
  Handle(Geom_BSplineSurface) kernel =
      Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(face));
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) {
      const std::size_t at = static_cast<std::size_t>(((i - 1) * 4 + (j - 1)) * 4);
      EXPECT_EQ(pnt(poles, at).Distance(kernel->Pole(i, j)), 0) << i << "," << j;
      EXPECT_EQ(poles[at + 3], kernel->Weight(i, j));
    }
  EXPECT_EQ(s.tokens[21 + 48], "0") << "the fit tolerance";
  EXPECT_EQ(s.tokens[22 + 48], "}");
  // Its boundary curves are exact B-splines too: poles = sum(mults) - degree + 1.
  ASSERT_FALSE(sat.ofType("intcurve-curve").empty());
  for (const SatRecord* c : sat.ofType("intcurve-curve")) {
    EXPECT_EQ(c->tokens[2], "exactcur");
    const int degree = std::stoi(c->tokens[5]);
    const int knots = std::stoi(c->tokens[7]);
    int multiplicities = 0;
    for (int k = 0; k < knots; ++k) multiplicities += std::stoi(c->tokens[9 + 2 * k]);
    const bool rational = c->tokens[4] == "nurbs";
    const std::size_t poleTokens =
        static_cast<std::size_t>(multiplicities - degree + 1) * (rational ? 4 : 3);
    const std::size_t tail = 8 + 2 * static_cast<std::size_t>(knots) + poleTokens;
    ASSERT_LT(tail + 6, c->tokens.size()) << c->line;
    EXPECT_EQ(
        std::vector<std::string>(c->tokens.begin() + static_cast<long>(tail), c->tokens.end()),
        (std::vector<std::string>{"0", "null_surface", "null_surface", "nullbs", "nullbs", "}", "I",
                                  "I"}));
  }
}

TEST(SatWriter, RefusesShapesWithoutFaces) {
  std::string error;
  EXPECT_FALSE(nbemu::sat::writeSat({TopoDS_Shape()}, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(nbemu::sat::writeSat(
      {BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge()}, error));
  EXPECT_EQ(error, "a shape without faces");
}

// Every surface stays what the kernel has it: analytic ones are never
// written as splines.
std::string expectedSurface(const TopoDS_Face& face) {
  switch (BRepAdaptor_Surface(face).GetType()) {
    case GeomAbs_Plane:
      return "plane-surface";
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
      return "cone-surface";
    case GeomAbs_Sphere:
      return "sphere-surface";
    case GeomAbs_Torus:
      return "torus-surface";
    default:
      return "spline-surface";
  }
}

std::vector<std::string> writtenSurfaces(const SatText& sat) {
  std::vector<std::string> types;
  for (const SatRecord* f : sat.ofType("face"))
    types.push_back(
        sat.records[static_cast<std::size_t>(*SatText::pointerIndex(f->tokens[4]))].type);
  return types;
}

TEST(SatWriter, EveryShapeAndModelPassesTheIndependentReader) {
  std::string reason;
  if (!independentReaderAvailable(reason)) GTEST_SKIP() << reason;
  SatFolder folder("nb_sat_writer");
  std::vector<std::pair<std::string, TopoDS_Shape>> shapes = {
      {"box", BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(10, 20, 30)).Shape()},
      {"plate-with-hole", plateWithHole()},
      {"cylinder", BRepPrimAPI_MakeCylinder(10, 20).Shape()},
      {"cone", BRepPrimAPI_MakeCone(10, 0, 20).Shape()},
      {"sphere", BRepPrimAPI_MakeSphere(5).Shape()},
      {"torus", BRepPrimAPI_MakeTorus(20, 4).Shape()},
      {"bspline-face", bsplineFace()},
  };
  for (const char* model :
       {"small-cover-1mm.step", "motor-bracket-2mm.step", "support-bracket-1p2mm.step",
        "wheel-support-bracket-2mm.step", "nist-ctc03-sheet-0p075in.step",
        "turned-adapter-chamfers.step", "countersunk-plate-6mm.step", "nist-ctc01-machined.step",
        "feature-block-inch.step"}) {
    nbemu::modeler::ImportResult imported =
        nbemu::modeler::importStep(std::string(NB_SOURCE_DIR) + "/../shared/models/" + model);
    ASSERT_TRUE(imported.root && imported.root->solids.size() == 1) << model << imported.error;
    std::unique_ptr<AcDb3dSolid> solid(imported.root->solids[0]);
    shapes.push_back({model, nbemu::geometryOf(*solid)->shape()});
  }
  // One face of each kind alone, as the explode makes regions and bodies.
  const TopoDS_Shape hole = plateWithHole();
  for (TopExp_Explorer f(hole, TopAbs_FACE); f.More(); f.Next())
    shapes.push_back({"face-" + expectedSurface(TopoDS::Face(f.Current())), f.Current()});

  std::vector<std::string> files;
  std::map<std::string, KernelCounts> counts;
  int splineFaces = 0;
  for (const auto& [name, shape] : shapes) {
    SCOPED_TRACE(name);
    std::string error;
    std::optional<std::string> text = nbemu::sat::writeSat({shape}, error);
    ASSERT_TRUE(text) << error;
    const std::string file = folder.file(name + ".sat");
    writeText(file, *text);
    files.push_back(file);
    counts[file] = countsOf(shape);
    std::optional<SatText> sat = parseSat(*text, error);
    ASSERT_TRUE(sat) << error;
    std::vector<std::string> expected;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
      expected.push_back(expectedSurface(TopoDS::Face(f.Current())));
    EXPECT_EQ(writtenSurfaces(*sat), expected);
    splineFaces += static_cast<int>(sat->ofType("spline-surface").size());
  }
  EXPECT_GE(splineFaces, 8) << "the models' B-spline faces";

  for (const auto& [file, verdict] : readIndependently(files)) {
    SCOPED_TRACE(file);
    EXPECT_EQ(verdict.error, "");
    EXPECT_TRUE(verdict.problems.empty()) << testing::PrintToString(verdict.problems);
    EXPECT_EQ(verdict.bodies, 1);
    EXPECT_EQ(verdict.faces, counts[file].faces);
    EXPECT_EQ(verdict.edges, counts[file].edges);
    EXPECT_EQ(verdict.vertices, counts[file].vertices);
    counts.erase(file);
  }
  EXPECT_TRUE(counts.empty()) << "every file was read";
}

}  // namespace
}  // namespace nbtest
