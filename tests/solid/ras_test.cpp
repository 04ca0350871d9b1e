// nb_ras: the description of a region or a body, through the loaded module
// of each build.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GC_MakeArcOfCircle.hxx>

#include <algorithm>
#include <filesystem>

#include "emulator/lisp/printer.h"
#include "tests/emulator/sat/sat_checks.h"
#include "tests/emulator/sat/sat_text.h"
#include "tests/solid/solid_fixture.h"

namespace solidtest {
namespace {

namespace fs = std::filesystem;

class RasTest : public SolidTest {
 protected:
  AcDbObjectId polygonRegion(const std::vector<gp_Pnt>& corners) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : corners) polygon.Add(p);
    polygon.Close();
    return addShape(BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face());
  }
  // The curved face of the last solid made.
  AcDbObjectId curvedFace() {
    const AcDbObjectId solid = last();
    for (int i = 1; i <= 3; ++i) {
      AcDbObjectId face = addFace(solid, i);
      if (nbtest::typeName(host, face) == "BODY") return face;
    }
    ADD_FAILURE() << "no curved face";
    return AcDbObjectId();
  }
  std::string ras(const std::string& argument = "e") {
    return host.prin1("(nb_ras " + argument + ")");
  }
};

TEST_P(RasTest, ARegionGivesItsPointsPlaneAndStraightEdges) {
  // Its first corner off the six-decimal grid: rounded among the points,
  // exact in the straight edges.
  bind("e", polygonRegion({{1.23456789, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}}));
  EXPECT_EQ(ras(),
            "(\"REGION\" ((\"point\" (1.234568 0.0 0.0) (10.0 0.0 0.0) (10.0 20.0 0.0) "
            "(0.0 20.0 0.0)) "
            "(\"plane_surface\" (1.23456789 0.0 0.0 0.0 0.0 1.0)) "
            "(\"straight_curve\" (10.0 0.0 0.0 -8.76543211 0.0 0.0) "
            "(10.0 20.0 0.0 0.0 -20.0 0.0) (0.0 20.0 0.0 10.0 0.0 0.0) "
            "(1.23456789 0.0 0.0 -1.23456789 20.0 0.0))))");
  EXPECT_FALSE(satFileExists()) << "a region needs no SAT file";
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(RasTest, PointsApartButEqualWhenRoundedAreBothListed) {
  bind("e", polygonRegion({{0, 0, 0}, {3e-7, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  const lisp::Value description = host.eval("(nb_ras e)");
  EXPECT_EQ(lisp::prin1(nth(nth(description, 1), 0)),
            "(\"point\" (0.0 0.0 0.0) (0.0 0.0 0.0) (1.0 1.0 0.0) (0.0 1.0 0.0))");
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(RasTest, CirclesGiveOnePointArcsTwoAndNeitherAStraightEdge) {
  host.eval("(command \"_.CYLINDER\" '(0 0 0) 4 5)");
  const AcDbObjectId cylinder = last();
  std::vector<std::string> caps;
  for (int i = 1; i <= 3; ++i) {
    bind("e", addFace(cylinder, i));
    const lisp::Value d = host.eval("(nb_ras e)");
    if (nth(d, 0).asString() != "REGION") continue;
    caps.push_back(lisp::prin1(nth(nth(d, 1), 0)) + " " + lisp::prin1(nth(nth(d, 1), 2)));
  }
  // (A coordinate of -1e-16 is "-0.000000" with six decimals.)
  std::sort(caps.begin(), caps.end());
  EXPECT_EQ(caps, (std::vector<std::string>{"(\"point\" (4.0 -0.0 0.0)) (\"straight_curve\")",
                                            "(\"point\" (4.0 -0.0 5.0)) (\"straight_curve\")"}));

  // A corner rounded by a quarter arc: five points, four straight edges.
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 5, 0)).Edge());
  wire.Add(
      BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(10, 5, 0),
                                                 gp_Pnt(10 - 5 * M_SQRT1_2, 10 - 5 * M_SQRT1_2, 0),
                                                 gp_Pnt(5, 10, 0))
                                  .Value())
          .Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(5, 10, 0), gp_Pnt(0, 10, 0)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 10, 0), gp_Pnt(0, 0, 0)).Edge());
  bind("e", addShape(BRepBuilderAPI_MakeFace(wire.Wire(), true).Face()));
  const lisp::Value d = host.eval("(nb_ras e)");
  EXPECT_EQ(lisp::prin1(nth(nth(d, 1), 0)),
            "(\"point\" (0.0 0.0 0.0) (10.0 0.0 0.0) (10.0 5.0 0.0) (5.0 10.0 0.0) "
            "(0.0 10.0 0.0))");
  EXPECT_EQ(length(nth(nth(d, 1), 2)), 5u) << "the tag and four straight edges";
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(RasTest, ACylindricalBodyCarriesTheExactAxisAndRadius) {
  nbtest::writeText(satFile(), "an older file\n");
  host.eval("(command \"_.CYLINDER\" '(1 2 3) 4 5)");
  bind("e", curvedFace());
  const lisp::Value d = host.eval("(nb_ras e)");
  ASSERT_EQ(length(d), 2u) << lisp::prin1(d);
  EXPECT_EQ(nth(d, 0).asString(), "BODY");
  const lisp::Value parts = nth(d, 1);
  std::vector<std::string> ends;
  for (std::size_t i = 1; i < length(nth(parts, 0)); ++i)
    ends.push_back(lisp::prin1(nth(nth(parts, 0), i)));
  std::sort(ends.begin(), ends.end());
  EXPECT_EQ(ends, (std::vector<std::string>{"(5.0 2.0 3.0)", "(5.0 2.0 8.0)"}))
      << "one point per circle";
  EXPECT_EQ(lisp::prin1(nth(parts, 1)),
            "(\"cone_surface\" (1.0 2.0 3.0 0.0 0.0 1.0 4.0 0.0 0.0 1.0 0.0 1.0 4.0))");
  EXPECT_EQ(lisp::prin1(nth(parts, 2)), "(\"straight_curve\")");
  // The install folder's SAT file was replaced by the body's.
  std::string error;
  std::optional<nbtest::SatText> sat = nbtest::parseSat(nbtest::readFile(satFile()), error);
  ASSERT_TRUE(sat) << error;
  EXPECT_EQ(sat->ofType("face").size(), 1u);
  // The list form names the same entity.
  EXPECT_EQ(ras("(list e (list e))"), lisp::prin1(d));
  EXPECT_EQ(host.session().failures(), 0);
}

// The lock file beside the SAT file is what parallel sessions lock: one
// removed between calls is made again, not locked where it was.
TEST_P(RasTest, ALockFileRemovedBetweenCallsIsMadeAgain) {
  host.eval("(command \"_.CYLINDER\" '(1 2 3) 4 5)");
  bind("e", curvedFace());
  const std::string first = ras();
  const std::string lock = satFile() + ".lock";
  ASSERT_TRUE(fs::exists(lock));
  fs::remove(lock);
  EXPECT_EQ(ras(), first);
  EXPECT_TRUE(fs::exists(lock));
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(RasTest, AConeBodyAndABodyWithoutConeSurfaces) {
  host.eval("(command \"_.CONE\" '(0 0 0) 3 4)");
  bind("e", curvedFace());
  const lisp::Value cone = nth(nth(host.eval("(nb_ras e)"), 1), 1);
  ASSERT_EQ(length(cone), 2u) << lisp::prin1(cone);
  const std::vector<double> v = reals(nth(cone, 1));
  ASSERT_EQ(v.size(), 13u);
  EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 10),
            (std::vector<double>{0, 0, 0, 0, 0, 1, 3, 0, 0, 1}));
  EXPECT_NEAR(v[10], -0.6, 1e-15);
  EXPECT_NEAR(v[11], 0.8, 1e-15);

  bind("e", addShape(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 5).Face()));
  EXPECT_EQ(ras(), "(\"BODY\" ((\"point\") (\"cone_surface\") (\"straight_curve\")))");
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(RasTest, OtherEntitiesAndArgumentsGiveNilWithoutASatFile) {
  nbtest::PlacedSolid box = nbtest::boxInOneBlock(host, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 3));
  bind("reference", box.containers[0]);
  host.eval("(command \"_.LINE\" '(0 0 0) '(5 5 0) \"\")");
  host.eval("(setq line (entlast))");
  host.eval("(command \"_.BOX\" '(10 0 0) '(20 5 5))");
  for (const char* argument :
       {"(entlast)", "line", "reference", "", "nil", "12", "\"e\"", "(list 1 2)", "'(nil)"}) {
    SCOPED_TRACE(argument);
    EXPECT_EQ(ras(argument), "nil");
  }
  EXPECT_FALSE(satFileExists());
  EXPECT_EQ(host.session().failures(), 0);
}

struct Failure {
  const char* name;
  const char* message;
};

TEST_P(RasTest, FailuresGiveTheirMessageAndNil) {
  host.eval("(command \"_.CYLINDER\" '(0 0 0) 4 5)");
  bind("e", curvedFace());
  const std::string longFolder = (fs::path(testing::TempDir()) / std::string(180, 'x')).string();
  const Failure cases[] = {
      {"nbkat unset", "\nARX: Can't find LISP variable nbkat."},
      {"folder too long", "\nARX: Install folder in nbkat is too long."},
      {"no such folder", "\nARX: ads_command halted."},
      {"command fails", "\nARX: ads_command halted."},
      {"entity not opened", "\nARX: Can't open entity for read."},
      {"body not opened again", "\nARX: Can't open entity for read."},
      {"entity not closed", "\nARX: Can't close object."},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    host.session().lisp().setVariable("nbkat", lisp::makeString(install));
    host.clearPrinted();
    if (name == "nbkat unset") host.eval("(setq nbkat nil)");
    if (name == "folder too long")
      host.session().lisp().setVariable("nbkat", lisp::makeString(longFolder + "/"));
    if (name == "no such folder")
      host.session().lisp().setVariable("nbkat", lisp::makeString(install + "missing/"));
    if (name == "command fails") host.session().faults().fail("ads_command", 1);
    if (name == "entity not opened") host.session().faults().fail("open", 1);
    if (name == "body not opened again") host.session().faults().fail("open", 2);
    if (name == "entity not closed") host.session().faults().fail("close", 2);
    EXPECT_EQ(ras(), "nil");
    EXPECT_NE(host.printed().find(c.message), std::string::npos) << host.printed();
    host.session().faults().clear();
  }
  EXPECT_EQ(ras().substr(0, 8), "(\"BODY\" ") << "all well again";
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(RasTest, AFolderOf141CharactersIsTheLongestTaken) {
  std::string folder = install + "f";
  folder += std::string(140 - folder.size(), 'f') + "/";
  ASSERT_EQ(folder.size(), 141u);
  fs::create_directories(folder);
  host.session().lisp().setVariable("nbkat", lisp::makeString(folder));
  host.eval("(command \"_.CYLINDER\" '(0 0 0) 4 5)");
  bind("e", curvedFace());
  EXPECT_EQ(ras().substr(0, 8), "(\"BODY\" ");
  EXPECT_TRUE(fs::exists(folder + "nb_sat.sat"));
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(RasTest, OutOfMemoryAtAnyNodeGivesNilAndLeaksNothing) {
  host.eval("(command \"_.CYLINDER\" '(0 0 0) 4 5)");
  bind("e", curvedFace());
  const std::string whole = ras();
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    host.clearPrinted();
    host.session().faults().fail("ads_newrb", n);
    const std::string value = ras();
    host.session().faults().clear();
    if (value == whole) break;  // past the last node
    EXPECT_EQ(value, "nil");
    EXPECT_NE(host.printed().find("\nARX: Out of memory."), std::string::npos);
    ASSERT_LT(n, 200);
  }
  EXPECT_EQ(host.session().failures(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, RasTest, nbtest::bothBuilds(), nbtest::BuildParamName());

}  // namespace
}  // namespace solidtest
