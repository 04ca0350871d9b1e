// IMPORT of the shared STEP models, and nbhost --drawing.
#include <gtest/gtest.h>

#include <fstream>

#include "emulator/modeler/modeler.h"
#include "tests/emulator/commands/commands_drawing.h"
#include "tests/support/run_nbhost.h"

namespace {

using cmdtest::Drawing;

std::string model(const char* file) {
  return nbtest::modelPath(file);
}

TEST(ImportCommand, OnePartGivesOneSolid) {
  Drawing d;
  d.session.lisp().setVariable("file",
                               nbemu::lisp::makeString(model("turned-adapter-chamfers.step")));
  d.eval("(command \"_.IMPORT\" file)");
  ASSERT_EQ(d.modelSpaceTypes(), std::vector<std::string>{"3DSOLID"}) << d.printed();
  AcDbObjectId solid = d.modelSpace()[0];
  EXPECT_TRUE(nbemu::modeler::isValidShape(*d.entity(solid)));
  EXPECT_EQ(d.subentityCount(solid, AcDb::kFaceSubentType), 16);
}

TEST(ImportCommand, FilesThatCannotBeReadChangeNothing) {
  Drawing d;
  std::string notStep = testing::TempDir() + "not_a_step_file.step";
  std::ofstream(notStep) << "just some text\n";
  for (const std::string& file : {std::string("/no/such/file.step"), notStep}) {
    SCOPED_TRACE(file);
    d.session.transcript().clear();
    d.session.lisp().setVariable("file", nbemu::lisp::makeString(file));
    d.eval("(command \"_.IMPORT\" file)");
    EXPECT_TRUE(d.modelSpace().empty());
    EXPECT_NE(d.printed().find(file), std::string::npos) << d.printed();
  }
}

using nbtest::HostRun;

HostRun nbhost(const std::string& args) {
  return nbtest::runNbhost(args);
}

TEST(NbhostDrawing, TheDrawingIsThereBeforeTheExpressions) {
  HostRun run = nbhost("--drawing " + model("small-cover-1mm.step") +
                       " -e '(cdr (assoc 0 (entget (entlast))))'");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\"3DSOLID\""), std::string::npos) << run.out;

  run = nbhost("--drawing " + model("small-cover-1mm.step") + " -e '(entget (entlast))'");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("(0 . \"3DSOLID\")"), std::string::npos) << run.out;

  run = nbhost("--drawing /no/such/file.step -e '(princ \"not reached\")'");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("/no/such/file.step"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("not reached"), std::string::npos) << run.out;
}

}  // namespace
