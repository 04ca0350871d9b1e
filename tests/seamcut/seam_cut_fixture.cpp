#include "tests/seamcut/seam_cut_fixture.h"
#include "emulator/db/object_access.h"

#include <unistd.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "emulator/lisp/interpreter.h"
#include "emulator/modeler/geometry.h"
#include "tests/support/run_nbhost.h"

namespace seamtest {

namespace fs = std::filesystem;

namespace {

const nbemu::Geometry& geometryOf(HostSession& host, AcDbObjectId solid) {
  const AcDbEntity* entity = host.session().database().peekEntity(solid);
  static const nbemu::Geometry none;
  return entity && nbemu::geometryOf(*entity) ? *nbemu::geometryOf(*entity) : none;
}

AcGePoint3d toAcGe(const gp_Pnt& p) {
  return AcGePoint3d(p.X(), p.Y(), p.Z());
}

}  // namespace

SeamCutHost::SeamCutHost(Build build) : host(build) {}

std::string SeamCutHost::prompt(int number) const {
  std::ifstream in(install + "nb_prmpt.txt");
  std::string line;
  for (int i = 0; i < number; ++i) std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

AcDbObjectId SeamCutHost::addTube(bool upsideDown) {
  // Upside down, the cylinders stand on the top and reach down: the same
  // tube, its surfaces' axes the other way.
  if (upsideDown)
    host.eval("(command \"_.CYLINDER\" '(0 0 20) 10 -20)");
  else
    host.eval("(command \"_.CYLINDER\" '(0 0 0) 10 20)");
  host.eval("(setq tube (entlast))");
  if (upsideDown)
    host.eval("(command \"_.CYLINDER\" '(0 0 21) 9 -22)");
  else
    host.eval("(command \"_.CYLINDER\" '(0 0 -1) 9 22)");
  host.eval("(command \"_.SUBTRACT\" tube \"\" (entlast) \"\")");
  return last();
}

AcDbObjectId SeamCutHost::addLBracket() {
  host.eval(R"((command "_.CYLINDER" '(0 0 0) 3 20))");
  host.eval("(setq bend (entlast))");
  host.eval(R"((command "_.CYLINDER" '(0 0 -1) 2 22))");
  host.eval(R"((command "_.SUBTRACT" bend "" (entlast) ""))");
  host.eval(R"((command "_.BOX" '(0 0 -1) '(10 10 21)))");
  host.eval(R"((command "_.INTERSECT" bend (entlast) ""))");
  host.eval(R"((command "_.BOX" '(2 -30 0) '(3 0 20)))");
  host.eval("(setq down (entlast))");
  host.eval(R"((command "_.BOX" '(-30 2 0) '(0 3 20)))");
  host.eval(R"((command "_.UNION" bend down (entlast) ""))");
  return last();
}

AcDbObjectId SeamCutHost::addTwoCylinders() {
  host.eval(R"((command "_.CYLINDER" '(0 0 0) 5 10))");
  host.eval("(setq one (entlast))");
  host.eval(R"((command "_.CYLINDER" '(8 0 0) 5 10))");
  host.eval(R"((command "_.UNION" one (entlast) ""))");
  return last();
}

AcDbObjectId SeamCutHost::importModel(const std::string& file) {
  host.eval("(command \"_.IMPORT\" \"" + nbtest::modelPath(file) + "\")");
  return last();
}

std::vector<FacePrint> SeamCutHost::faces(AcDbObjectId solid) {
  const nbemu::Geometry& g = geometryOf(host, solid);
  std::vector<FacePrint> prints;
  for (int i = 1; !g.isEmpty() && i <= g.faceCount(); ++i) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(g.face(i), props);
    FacePrint p;
    p.curved = BRepAdaptor_Surface(g.face(i)).GetType() != GeomAbs_Plane;
    p.area = props.Mass();
    p.centre = toAcGe(props.CentreOfMass());
    prints.push_back(p);
  }
  return prints;
}

std::vector<Cylinder> SeamCutHost::cylinders(AcDbObjectId solid) {
  const nbemu::Geometry& g = geometryOf(host, solid);
  std::vector<Cylinder> found;
  for (int i = 1; !g.isEmpty() && i <= g.faceCount(); ++i) {
    BRepAdaptor_Surface surface(g.face(i));
    if (surface.GetType() != GeomAbs_Cylinder) continue;
    const gp_Cylinder cylinder = surface.Cylinder();
    const gp_Ax1 axis = cylinder.Axis();
    double u0, u1, v0, v1;
    BRepTools::UVBounds(g.face(i), u0, u1, v0, v1);
    Cylinder c;
    c.face = i;
    c.axisPoint = toAcGe(axis.Location());
    c.axis = AcGeVector3d(axis.Direction().X(), axis.Direction().Y(), axis.Direction().Z());
    c.radius = cylinder.Radius();
    c.full = u1 - u0 > 2 * M_PI - 1e-6;
    c.length = v1 - v0;
    found.push_back(c);
  }
  return found;
}

double SeamCutHost::tolerance(AcDbObjectId solid) {
  const nbemu::Geometry& g = geometryOf(host, solid);
  double most = 0;
  for (TopExp_Explorer e(g.shape(), TopAbs_EDGE); e.More(); e.Next())
    most = std::max(most, BRep_Tool::Tolerance(TopoDS::Edge(e.Current())));
  for (TopExp_Explorer e(g.shape(), TopAbs_VERTEX); e.More(); e.Next())
    most = std::max(most, BRep_Tool::Tolerance(TopoDS::Vertex(e.Current())));
  return most;
}

AcGePoint3d SeamCutHost::pointOnFace(AcDbObjectId solid, int face, double u, double v) {
  const nbemu::Geometry& g = geometryOf(host, solid);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(g.face(face), u0, u1, v0, v1);
  return toAcGe(BRepAdaptor_Surface(g.face(face)).Value(u0 + u * (u1 - u0), v0 + v * (v1 - v0)));
}

lisp::Value SeamCutHost::seamCut(const std::vector<std::string>& answers) {
  for (const std::string& a : answers) host.session().input().queueLine(a);
  return host.eval("(nb_arx_wj)");
}

void expectSameFaces(const std::vector<FacePrint>& before, const std::vector<FacePrint>& after) {
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE("face " + std::to_string(i + 1));
    EXPECT_EQ(before[i].curved, after[i].curved);
    EXPECT_DOUBLE_EQ(before[i].area, after[i].area);
    EXPECT_TRUE(before[i].centre.isEqualTo(after[i].centre));
  }
}

SeamResult readResult(const lisp::Value& value) {
  SeamResult r;
  auto parts = value.listElements();
  if (!parts || parts->size() != 5 || !(*parts)[0].isEname() || !(*parts)[2].isInt()) return r;
  auto point = [](const lisp::Value& p, AcGePoint3d& out) {
    auto xyz = p.listElements();
    if (!xyz || xyz->size() != 3) return false;
    out.set((*xyz)[0].asNumber(), (*xyz)[1].asNumber(), (*xyz)[2].asNumber());
    return true;
  };
  r.groups = (*parts)[1];
  r.index = (*parts)[2].asInt();
  r.ok = point((*parts)[3], r.start) && point((*parts)[4], r.end);
  return r;
}

AcDbObjectId idOf(HostSession& host, const lisp::Value& name) {
  if (!name.isEname()) return AcDbObjectId();
  ads_name n{name.ename()[0], name.ename()[1]};
  return host.session().database().idOf(n);
}

std::vector<Group> groupsOf(HostSession& host, const lisp::Value& groups) {
  std::vector<Group> all;
  for (const lisp::Value& g : groups.listElements().value_or(std::vector<lisp::Value>{})) {
    auto parts = g.listElements().value_or(std::vector<lisp::Value>{});
    Group group;
    std::size_t at = 0;
    if (!parts.empty() && parts[0].isString()) {
      group.tag = parts[0].asString();
      at = 2;  // the tag and its description
    }
    if (parts.size() == at + 2) {
      for (const lisp::Value& e : parts[at].listElements().value_or(std::vector<lisp::Value>{}))
        group.edges.push_back(idOf(host, e));
      group.face = idOf(host, parts[at + 1]);
    }
    all.push_back(group);
  }
  return all;
}

std::vector<AcDbObjectId> namesIn(HostSession& host, const lisp::Value& groups) {
  std::vector<AcDbObjectId> names;
  for (const Group& g : groupsOf(host, groups)) {
    names.insert(names.end(), g.edges.begin(), g.edges.end());
    names.push_back(g.face);
  }
  return names;
}

double distanceFromAxis(const Cylinder& c, const AcGePoint3d& point) {
  const AcGeVector3d d = point - c.axisPoint;
  return (d - c.axis * d.dotProduct(c.axis)).length();
}

}  // namespace seamtest
