// IMPORT of the shared STEP models, and nbhost --drawing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "emulator/modeler/modeler.h"
#include "tests/emulator/commands/commands_drawing.h"

namespace {

using cmdtest::Drawing;

std::string model(const char* file) {
  return std::string(NB_SOURCE_DIR) + "/../shared/models/" + file;
}

TEST(ImportCommand, OnePartGivesOneSolid) {
  Drawing d;
  d.session.lisp().setVariable("file", nbemu::lisp::makeString(model("turned-adapter-chamfers.step")));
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

struct HostRun {
  std::string out;
  int status = -1;
};

HostRun nbhost(const std::string& args) {
  std::string cmd = std::string(NB_NBHOST) + " " + args + " </dev/null 2>&1";
  HostRun run;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  int rc = ::pclose(pipe);
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return run;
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
