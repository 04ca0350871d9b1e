// The UCS command sets the drawing's current UCS; every point a user types
// or a host function hands over is then in it, while the drawing stays in
// world coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "emulator/lisp/printer.h"
#include "host/ads.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"
#include "tests/support/drawings.h"
#include "tests/support/host_session.h"

namespace {

using nbtest::Build;
using nbtest::HostSession;

AcGePoint3d fromAds(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

// A point converted by ads_trans between world (0) and the UCS (1).
AcGePoint3d trans(const AcGePoint3d& p, short from, short to, int disp = 0) {
  resbuf f{}, t{};
  f.restype = t.restype = RTSHORT;
  f.resval.rint = from;
  t.resval.rint = to;
  const ads_point in = {p.x, p.y, p.z};
  ads_point out = {-99, -99, -99};
  EXPECT_EQ(ads_trans(in, &f, &t, disp, out), RTNORM);
  return fromAds(out);
}

std::vector<double> numbers(const nbemu::lisp::Value& list) {
  std::vector<double> out;
  if (auto items = list.listElements())
    for (const auto& v : *items) out.push_back(v.asNumber());
  return out;
}

class UcsCommand : public ::testing::Test {
 protected:
  HostSession host{Build::kR14, false};
  const nbemu::Ucs& ucs() { return host.session().ucs(); }
  // Origin (10,0,0), X along world Y, Y along world -X: a quarter turn.
  void turnQuarter() {
    host.eval("(command \"_.UCS\" \"_3p\" '(10 0 0) '(10 5 0) '(0 0 0))");
    ASSERT_FALSE(ucs().isWorld()) << host.printed();
  }
  void TearDown() override { EXPECT_EQ(host.session().failures(), 0) << host.printed(); }
};

TEST_F(UcsCommand, ThreePointsMakeTheUcsThatTransUses) {
  turnQuarter();
  struct Case {
    AcGePoint3d world, inUcs;
  };
  for (const Case& c :
       {Case{{10, 0, 0}, {0, 0, 0}}, Case{{10, 3, 0}, {3, 0, 0}}, Case{{7, 0, 2}, {0, 3, 2}}}) {
    EXPECT_TRUE(trans(c.world, 0, 1).isEqualTo(c.inUcs)) << nbtest::pointText(c.world);
    EXPECT_TRUE(trans(c.inUcs, 1, 0).isEqualTo(c.world)) << nbtest::pointText(c.inUcs);
  }
  // A displacement turns but does not move.
  EXPECT_TRUE(trans({0, 1, 0}, 0, 1, 1).isEqualTo({1, 0, 0}));
  EXPECT_TRUE(trans({0, 1, 0}, 1, 0, 1).isEqualTo({-1, 0, 0}));
}

TEST_F(UcsCommand, ThreePointsAreReadInTheCurrentUcs) {
  turnQuarter();
  // One along the current X: world (10, 1, 0); axes unchanged.
  host.eval("(command \"_.ucs\" \"_3P\" '(1 0 0) '(2 0 0) '(1 1 0))");
  EXPECT_TRUE(ucs().toWorld(AcGePoint3d(0, 0, 0)).isEqualTo({10, 1, 0}));
  EXPECT_TRUE(ucs().toWorld(AcGeVector3d(1, 0, 0)).isEqualTo({0, 1, 0}));
  // The third point only needs to lie on the positive-Y side.
  host.eval("(command \"_.UCS\" \"_3p\" \"0,0,0\" \"3,0,0\" \"7,2,0\")");
  EXPECT_TRUE(ucs().toWorld(AcGeVector3d(0, 1, 0)).isEqualTo({-1, 0, 0}));
}

TEST_F(UcsCommand, TypedPointsAndPicksAreInTheUcs) {
  nbtest::addBox(host, {0, 0, 0}, {4, 4, 4});
  turnQuarter();
  // getpoint answers as typed.
  host.session().input().queueLine("3,0,1");
  EXPECT_EQ(numbers(host.eval("(getpoint)")), (std::vector<double>{3, 0, 1}));
  // A typed pick at UCS (0,8,4) is world (2,0,4), the middle of a top edge
  // of the box; as a world point it would miss.
  host.session().input().queueLine("0,8,4");
  nbemu::lisp::Value picked = host.eval("(nentselp)");
  ASSERT_FALSE(picked.isNil()) << host.printed();
  EXPECT_EQ(numbers((*picked.listElements())[1]), (std::vector<double>{0, 8, 4}));
  // The end-point snap answers in the UCS: world (4,0,4) is UCS (0,6,4).
  EXPECT_EQ(numbers(host.eval("(osnap '(0.01 6 4) \"_END\")")), (std::vector<double>{0, 6, 4}));
  // A box typed in the UCS lands turned in the world.
  host.session().input().queueLine("0,0,0");
  host.session().input().queueLine("2,1,0");
  host.session().input().queueLine("1");
  host.eval("(command \"_.BOX\")");
  AcDbExtents e = nbtest::extents(host, host.session().database().lastEntity());
  EXPECT_TRUE(e.minPoint().isEqualTo({9, 0, 0})) << nbtest::pointText(e.minPoint());
  EXPECT_TRUE(e.maxPoint().isEqualTo({10, 2, 1})) << nbtest::pointText(e.maxPoint());
}

TEST_F(UcsCommand, WorldComesBack) {
  for (const char* world :
       {"(command \"_.ucs\" \"_w\")", "(command \"UCS\" \"world\")", "(command \"_.UCS\" \"\")"}) {
    turnQuarter();
    host.eval(world);
    EXPECT_TRUE(ucs().isWorld()) << world;
    EXPECT_TRUE(trans({7, 0, 2}, 0, 1).isEqualTo({7, 0, 2}));
  }
  // Typed: the option, then Enter at each point keeps origin and axes.
  turnQuarter();
  for (const char* line : {"3p", "", "", ""}) host.session().input().queueLine(line);
  host.eval("(command \"_.UCS\")");
  EXPECT_TRUE(trans({10, 3, 0}, 0, 1).isEqualTo({3, 0, 0}));
}

TEST_F(UcsCommand, RefusedAnswersLeaveTheUcs) {
  turnQuarter();
  struct Case {
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"(command \"_.UCS\" \"_3p\" '(0 0 0) '(1 0 0) '(2 0 0))",
       "\nThe three points lie on one line."},
      {"(command \"_.UCS\" \"_3p\" '(1 1 0) '(1 1 0) '(2 0 0))",
       "\nThe point on the X axis is the origin."},
      {"(command \"_.UCS\" \"_zaxis\")", "\nInvalid option keyword."},
      {"(command \"_.UCS\" '(1 2 3))", "\nInvalid option keyword."},
  };
  for (const Case& c : cases) {
    host.clearPrinted();
    host.eval(c.command);
    EXPECT_NE(host.printed().find(c.message), std::string::npos) << c.command << host.printed();
    EXPECT_TRUE(trans({10, 3, 0}, 0, 1).isEqualTo({3, 0, 0})) << c.command;
  }
  // From a module: the status tells.
  EXPECT_EQ(ads_command(RTSTR, "_.UCS", RTSTR, "_nope", 0), RTERROR);
  // A typed wrong option is asked again; Esc cancels.
  for (const char* line : {"nope", "<Esc>"}) host.session().input().queueLine(line);
  EXPECT_EQ(ads_command(RTSTR, "_.UCS", 0), RTCAN);
  EXPECT_NE(host.printed().find("nope\nInvalid option keyword."), std::string::npos);
  EXPECT_FALSE(ucs().isWorld());
}

TEST_F(UcsCommand, GetrealAnswers) {
  struct Case {
    const char* answer;
    int status;
    double value;
  };
  for (const Case& c : {Case{"2.5", RTNORM, 2.5}, Case{"", RTNONE, -1}, Case{"<Esc>", RTCAN, -1}}) {
    host.session().input().queueLine(c.answer);
    ads_real value = -1;
    EXPECT_EQ(ads_getreal("", &value), c.status) << c.answer;
    EXPECT_EQ(value, c.value) << c.answer;
  }
}

TEST_F(UcsCommand, TypeNameOfAPart) {
  AcDbObjectId box = nbtest::addBox(host, {0, 0, 0}, {4, 4, 4}).solid;
  host.session().lisp().setVariable("part", nbtest::nameValue(host, box));
  EXPECT_EQ(host.prin1("(cdr (assoc 0 (entget (host-set-type-name part \"ADPART\"))))"),
            "\"ADPART\"");
  ads_name name;
  host.session().database().nameOf(box, name);
  resbuf* definition = ads_entget(name);
  ASSERT_NE(definition, nullptr);
  EXPECT_STREQ(definition->rbnext->resval.rstring, "ADPART");
  ads_relrb(definition);
  host.eval("(host-set-type-name part \"\")");
  EXPECT_EQ(host.prin1("(cdr (assoc 0 (entget part)))"), "\"3DSOLID\"");
  host.eval("(command \"_.ERASE\" part \"\")");
  EXPECT_EQ(host.prin1("(host-set-type-name part \"ADPART\")"), "nil");
}

TEST_F(UcsCommand, KernelQueriesPlacementRelies) {
  AcDbObjectId box = nbtest::addBox(host, {0, 0, 0}, {100, 50, 3}).solid;
  const AcDbEntity* solid = host.session().database().peekEntity(box);
  // A temporary line: with extension its closest point lies beyond its ends.
  AcDbLine line({0, 0, 0}, {1, 0, 0});
  AcGePoint3d closest;
  ASSERT_EQ(line.getClosestPointTo({5, 3, 0}, closest, true), Acad::eOk);
  EXPECT_TRUE(closest.isEqualTo({5, 0, 0}));
  ASSERT_EQ(line.getClosestPointTo({5, 3, 0}, closest, false), Acad::eOk);
  EXPECT_TRUE(closest.isEqualTo({1, 0, 0}));
  // Every face of the plate as a region: area and plane agree with the box.
  double total = 0;
  for (int i = 1;; ++i) {
    std::unique_ptr<AcDbEntity> face(
        solid->subentPtr(AcDbFullSubentPath(box, AcDb::kFaceSubentType, i)));
    if (!face) break;
    const AcDbRegion* region = AcDbRegion::cast(face.get());
    ASSERT_NE(region, nullptr);
    double area = 0;
    AcGePlane plane;
    AcGeVector3d normal;
    region->getArea(area);
    region->getPlane(plane);
    region->getNormal(normal);
    EXPECT_TRUE(plane.normal().isEqualTo(normal));
    total += area;
  }
  EXPECT_NEAR(total, 2 * (100 * 50 + 100 * 3 + 50 * 3), 1e-9);
  AcDbExtents e;
  ASSERT_EQ(solid->getGeomExtents(e), Acad::eOk);
  EXPECT_NEAR(e.minPoint().distanceTo(e.maxPoint()), std::sqrt(100.0 * 100 + 50 * 50 + 9), 1e-9);
}

}  // namespace
