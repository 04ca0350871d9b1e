// nb_arx_explode: a solid broken into described faces, named or picked,
// in model space or in a block reference, through the loaded module of each
// build; and every shared model, B-spline faces included.
#include <BRepAdaptor_Surface.hxx>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "emulator/db/object_access.h"
#include "emulator/lisp/printer.h"
#include "emulator/modeler/geometry.h"
#include "host/dbbrep.h"
#include "host/dbcurves.h"
#include "tests/solid/solid_fixture.h"
#include "tests/support/run_nbhost.h"

namespace solidtest {
namespace {

class ExplodeTest : public SolidTest {
 protected:
  lisp::Value explode(const std::string& arguments = "e") {
    return host.eval("(nb_arx_explode " + arguments + ")");
  }
  AcDbObjectId idOf(const lisp::Value& name) {
    ads_name n = {name.ename()[0], name.ename()[1]};
    AcDbObjectId id;
    acdbGetObjectId(id, n);
    return id;
  }
  // The groups of a face-group list, checked for their frame: a
  // description (tag and list) or none, the edge list, the face's name.
  std::vector<lisp::Value> groups(const lisp::Value& result, AcDbObjectId solid) {
    EXPECT_EQ(length(result), 2u) << lisp::prin1(result);
    EXPECT_EQ(idOf(nth(result, 0)), solid);
    std::vector<lisp::Value> all =
        nth(result, 1).listElements().value_or(std::vector<lisp::Value>());
    for (const lisp::Value& g : all) {
      EXPECT_EQ(length(g), 4u) << lisp::prin1(g);
      const std::string tag = nth(g, 0).asString();
      EXPECT_EQ(nbtest::typeName(host, idOf(nth(g, 3))), tag);
      const std::vector<lisp::Value> edges =
          nth(g, 2).listElements().value_or(std::vector<lisp::Value>());
      for (const lisp::Value& edge : edges)
        EXPECT_TRUE(AcDbCurve::cast(host.session().database().peekEntity(idOf(edge))));
    }
    return all;
  }
  std::vector<std::vector<double>> points(const lisp::Value& group) {
    std::vector<std::vector<double>> all;
    const auto items = nth(nth(group, 1), 0).listElements().value();
    for (std::size_t i = 1; i < items.size(); ++i) all.push_back(reals(items[i]));
    return all;
  }
};

TEST_P(ExplodeTest, ABoxGivesSixRegionsOfFourLines) {
  const AcDbObjectId box = nbtest::addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 20, 5)).solid;
  bind("e", box);
  const std::size_t before = nbtest::modelSpace(host).size();
  const std::vector<lisp::Value> faces = groups(explode(), box);
  ASSERT_EQ(faces.size(), 6u);
  for (const lisp::Value& g : faces) {
    EXPECT_EQ(nth(g, 0).asString(), "REGION");
    EXPECT_EQ(points(g).size(), 4u);
    EXPECT_EQ(length(nth(nth(g, 1), 2)), 5u) << "the tag and four straight edges";
    EXPECT_EQ(length(nth(g, 2)), 4u);
  }
  EXPECT_EQ(nbtest::modelSpace(host).size(), before + 6 + 24) << "the entities stay";
  EXPECT_FALSE(satFileExists()) << "no curved face, no export";
  // The messages around the work, each on its own line.
  const std::string& printed = host.printed();
  const std::size_t making = printed.find("\n" + prompt(277));
  const std::size_t done = printed.find("\n" + prompt(278));
  EXPECT_NE(making, std::string::npos);
  EXPECT_NE(done, std::string::npos);
  EXPECT_LT(making, done);
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(ExplodeTest, APlateWithAHoleGivesABodyForTheHole) {
  const AcDbObjectId plate = plateWithHole();
  bind("e", plate);
  const std::vector<lisp::Value> faces = groups(explode(), plate);
  ASSERT_EQ(faces.size(), 7u);
  int regions = 0, bodies = 0;
  for (const lisp::Value& g : faces) {
    if (nth(g, 0).asString() == "REGION") {
      ++regions;
      continue;
    }
    ++bodies;
    EXPECT_EQ(lisp::prin1(nth(nth(g, 1), 1)),
              "(\"cone_surface\" (50.0 25.0 -1.0 0.0 0.0 1.0 10.0 0.0 0.0 1.0 0.0 1.0 10.0))");
    EXPECT_EQ(points(g).size(), 2u);
    EXPECT_EQ(length(nth(g, 2)), 2u) << "two circles";
  }
  EXPECT_EQ(regions, 6);
  EXPECT_EQ(bodies, 1);
  EXPECT_TRUE(satFileExists());
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(ExplodeTest, InOneBlockReferenceTheFacesAreInTheWorld) {
  const AcGePoint3d corner(0, 0, 0), opposite(10, 20, 5);
  nbtest::PlacedSolid placed = nbtest::boxInOneBlock(host, corner, opposite);
  bind("s", placed.solid);
  bind("r", placed.containers[0]);
  // The box's corners where the reference places them, and where they are.
  auto corners = [](const AcGeMatrix3d& m) {
    std::vector<std::vector<double>> all;
    for (double x : {0.0, 10.0})
      for (double y : {0.0, 20.0})
        for (double z : {0.0, 5.0}) {
          const AcGePoint3d p = m * AcGePoint3d(x, y, z);
          all.push_back({p.x, p.y, p.z});
        }
    return all;
  };
  auto near = [](const std::vector<double>& p, const std::vector<std::vector<double>>& set) {
    for (const auto& q : set)
      if (std::fabs(p[0] - q[0]) < 1e-6 && std::fabs(p[1] - q[1]) < 1e-6 &&
          std::fabs(p[2] - q[2]) < 1e-6)
        return true;
    return false;
  };
  const bool older = GetParam() == Build::kR13;  // no block transform there
  const auto world = corners(placed.transform), own = corners(AcGeMatrix3d());
  for (const char* arguments : {"s (list s r)", "(list s (list s r))", "s (list s)"}) {
    SCOPED_TRACE(arguments);
    const bool moved = !older && std::string(arguments).find(" r") != std::string::npos;
    const std::vector<lisp::Value> faces = groups(explode(arguments), placed.solid);
    ASSERT_EQ(faces.size(), 6u);
    for (const lisp::Value& g : faces)
      for (const auto& p : points(g)) EXPECT_TRUE(near(p, moved ? world : own));
  }
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(ExplodeTest, WithoutASolidItAsksForAPick) {
  const AcDbObjectId box = nbtest::addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 20, 5)).solid;
  for (const char* arguments : {"", "nil"}) {
    SCOPED_TRACE(arguments);
    host.clearPrinted();
    host.eval("(queue-answers \"5,10,5\")");
    EXPECT_EQ(groups(explode(arguments), box).size(), 6u);
    EXPECT_NE(host.printed().find("\n" + prompt(98)), std::string::npos) << host.printed();
  }
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(ExplodeTest, NothingUnderThePickEndsAtTheFirstTry) {
  nbtest::addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 20, 5));
  host.eval("(queue-answers \"500,500,500\" \"5,10,5\")");
  EXPECT_TRUE(explode("").isNil());
  const std::string& printed = host.printed();
  const std::string pick = "\n" + prompt(98);
  const std::size_t first = printed.find(pick);
  ASSERT_NE(first, std::string::npos) << printed;
  EXPECT_EQ(printed.find(pick, first + 1), std::string::npos) << "no second pick";
  EXPECT_EQ(printed.find(prompt(277)), std::string::npos);
  // The second answer is still waiting.
  EXPECT_EQ(host.prin1("(getpoint)"), "(5.0 10.0 5.0)");

  host.clearPrinted();
  host.eval("(queue-answers \"<Esc>\")");
  EXPECT_TRUE(explode("").isNil());
  EXPECT_NE(host.printed().find("\nUser said Quit"), std::string::npos);
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(ExplodeTest, ALineAndWrongArgumentsGiveNil) {
  host.eval("(command \"_.LINE\" '(0 0 0) '(5 5 0) \"\")");
  bind("e", last());
  EXPECT_TRUE(explode().isNil());
  EXPECT_NE(host.printed().find("\n" + prompt(277)), std::string::npos);
  EXPECT_EQ(host.printed().find(prompt(278)), std::string::npos);
  for (const char* arguments : {"12", "\"text\"", "(list 1 2)"}) {
    SCOPED_TRACE(arguments);
    EXPECT_TRUE(explode(arguments).isNil());
  }
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(ExplodeTest, AFaceThatCannotBeDescribedEndsWithNilLeavingTheEntities) {
  const AcDbObjectId plate = plateWithHole();
  bind("e", plate);
  const std::size_t before = nbtest::modelSpace(host).size();
  // The first open that fails after the faces and edges are made is the
  // one of a face for its description (its message says "read").
  bool described = false;
  for (int n = 1; n < 400 && !described; ++n) {
    host.clearPrinted();
    host.session().faults().fail("open", n);
    const lisp::Value value = explode();
    host.session().faults().clear();
    described = host.printed().find("\nARX: Can't open entity for read.") != std::string::npos;
    if (described) {
      EXPECT_TRUE(value.isNil());
    }
  }
  EXPECT_TRUE(described);
  EXPECT_GT(nbtest::modelSpace(host).size(), before) << "what was made stays";

  host.clearPrinted();
  host.session().faults().fail("ads_command", 1);
  EXPECT_TRUE(explode().isNil()) << "the curved face's export fails";
  EXPECT_NE(host.printed().find("\nARX: ads_command halted."), std::string::npos);
  host.session().faults().clear();

  host.clearPrinted();
  host.eval("(setq nbkat nil)");
  EXPECT_TRUE(explode().isNil());
  EXPECT_NE(host.printed().find("\nARX: Can't find LISP variable nbkat."), std::string::npos);
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_P(ExplodeTest, ACopyTheDrawingRefusesFailsTheCall) {
  const AcDbObjectId plate = plateWithHole();
  bind("e", plate);
  // Faces are added first, then each face's edges.
  for (const auto& [append, message] :
       {std::pair<int, std::string>{1, "\nARX: Can't add the face to the drawing."},
        std::pair<int, std::string>{8, "\nARX: Can't add the edge to the drawing."}}) {
    SCOPED_TRACE(append);
    host.clearPrinted();
    host.eval("(host-fault \"appendAcDbEntity\" " + std::to_string(append) + ")");
    const lisp::Value value = explode();
    host.eval("(host-fault nil)");
    EXPECT_TRUE(value.isNil()) << lisp::prin1(value);
    EXPECT_NE(host.printed().find(message), std::string::npos) << host.printed();
    EXPECT_EQ(host.printed().find("Can't open"), std::string::npos) << host.printed();
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_P(ExplodeTest, OutOfMemoryGivesNilAndLeaksNothing) {
  const AcDbObjectId box = nbtest::addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 20, 5)).solid;
  bind("e", box);
  for (int n = 1; n < 400; n += 13) {
    SCOPED_TRACE(n);
    host.clearPrinted();
    host.session().faults().fail("ads_newrb", n);
    const lisp::Value value = explode();
    host.session().faults().clear();
    if (!value.isNil()) break;
    EXPECT_NE(host.printed().find("\nARX: Out of memory."), std::string::npos);
  }
  EXPECT_EQ(host.session().failures(), 0);
}

// Which description a face of the kernel gets, and how many cone records.
struct FaceKind {
  std::string tag;
  std::size_t cones;
};
FaceKind kindOf(const TopoDS_Face& face) {
  switch (BRepAdaptor_Surface(face).GetType()) {
    case GeomAbs_Plane:
      return {"REGION", 0};
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
      return {"BODY", 1};
    default:
      return {"BODY", 0};
  }
}

TEST_P(ExplodeTest, EverySharedModelGivesOneDescribedGroupPerFace) {
  std::size_t splineBodies = 0;
  for (const char* model :
       {"small-cover-1mm.step", "motor-bracket-2mm.step", "support-bracket-1p2mm.step",
        "wheel-support-bracket-2mm.step", "nist-ctc03-sheet-0p075in.step",
        "turned-adapter-chamfers.step", "countersunk-plate-6mm.step", "nist-ctc01-machined.step",
        "feature-block-inch.step"}) {
    SCOPED_TRACE(model);
    host.eval("(command \"_.IMPORT\" \"" + nbtest::modelPath(model) + "\")");
    const AcDbObjectId solid = last();
    bind("e", solid);
    const nbemu::Geometry& kernel =
        *nbemu::geometryOf(*host.session().database().peekEntity(solid));
    const std::vector<lisp::Value> faces = groups(explode(), solid);
    ASSERT_EQ(static_cast<int>(faces.size()), kernel.faceCount());
    for (std::size_t i = 0; i < faces.size(); ++i) {
      const FaceKind kind = kindOf(kernel.face(static_cast<int>(i) + 1));
      EXPECT_EQ(nth(faces[i], 0).asString(), kind.tag) << "face " << i + 1;
      if (kind.tag == "BODY") {
        const lisp::Value cones = nth(nth(faces[i], 1), 1);
        EXPECT_EQ(length(cones), 1 + kind.cones) << lisp::prin1(cones);
        if (kind.cones == 0) ++splineBodies;
      }
      EXPECT_GE(length(nth(faces[i], 2)), 1u);
    }
  }
  EXPECT_GE(splineBodies, 7u) << "the models' B-spline faces";
  EXPECT_EQ(host.session().failures(), 0);
}

// Sessions sharing one install folder share its SAT file: each one's export
// and read-back must not meet another's. Eight at once give what one alone
// gives.
TEST(ExplodeInParallel, SessionsSharingAnInstallFolderEachGetTheirOwnFaceData) {
  nbemu::Session session;
  InstallFolder folder(session, "nb_parallel");
  const std::string args =
      "--drawing " + nbtest::modelPath("turned-adapter-chamfers.step") + " -e '(setq nbkat \"" +
      folder.path() + "\")'" + " -e '(setq solid (entlast) all nil)'" +
      " -e '(repeat 6 (setq all (cons (nb_arx_explode solid) all)))'" + " -e '(car all)' -e 'all'";
  const nbtest::HostRun alone = nbtest::runNbhost(args);
  ASSERT_EQ(alone.status, 0) << alone.out;
  // The first explode alone: its faces, some described with cone data.
  const std::size_t start = alone.out.find("\n(<Entity name");
  ASSERT_NE(start, std::string::npos) << alone.out;
  const std::string first = alone.out.substr(start, alone.out.find('\n', start + 1) - start);
  std::size_t cones = 0;
  for (std::size_t at = first.find("cone_surface"); at != std::string::npos;
       at = first.find("cone_surface", at + 1))
    ++cones;
  std::size_t faces = 0;
  for (const char* tag : {"(\"REGION\"", "(\"BODY\""})
    for (std::size_t at = first.find(tag); at != std::string::npos; at = first.find(tag, at + 1))
      ++faces;
  EXPECT_EQ(faces, 16u) << alone.out;
  EXPECT_GE(cones, 1u) << alone.out;

  const int kRuns = 8;
  std::string all;
  for (int i = 0; i < kRuns; ++i)
    all += std::string(NB_NBHOST) + " " + args + " </dev/null >" + folder.path() + "run" +
           std::to_string(i) + ".txt 2>&1 & ";
  ASSERT_EQ(std::system(("{ " + all + "wait; }").c_str()), 0);
  for (int i = 0; i < kRuns; ++i) {
    std::ifstream in(folder.path() + "run" + std::to_string(i) + ".txt");
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(out, alone.out) << "run " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, ExplodeTest, nbtest::bothBuilds(), nbtest::BuildParamName());

}  // namespace
}  // namespace solidtest
