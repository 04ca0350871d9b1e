// STEP files: the shared models load as one valid solid each with the faces
// the files hold; bad files give the host's message and nothing else.
#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/step_reader_service.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

std::string model(const std::string& file) {
  return std::string(NB_SOURCE_DIR) + "/../shared/models/" + file;
}

void collectSolids(const nbemu::modeler::ImportedNode& node, std::vector<AcDb3dSolid*>& solids) {
  solids.insert(solids.end(), node.solids.begin(), node.solids.end());
  for (const auto& child : node.children) collectSolids(*child.node, solids);
}

struct ModelCase {
  const char* file;
  int faces;            // the file's ADVANCED_FACE count
  double shortestSide;  // mm, the smallest extent the file's source gives
};

// One pass over all the models: reading them is the slow part.
TEST_F(ModelerTest, EverySharedModelLoadsAsOneValidSolid) {
  const ModelCase cases[] = {
      {"small-cover-1mm.step", 30, 7},
      {"motor-bracket-2mm.step", 64, 20},
      {"support-bracket-1p2mm.step", 97, 45},
      {"wheel-support-bracket-2mm.step", 53, 64},
      {"nist-ctc03-sheet-0p075in.step", 139, 6.4 * 25.4},  // inch: read as mm
      {"turned-adapter-chamfers.step", 16, 14},
      {"countersunk-plate-6mm.step", 67, 6},
      {"nist-ctc01-machined.step", 139, 150},
      {"feature-block-inch.step", 96, 1.4 * 25.4},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.file);
    nbemu::modeler::ImportResult result = nbemu::modeler::importStep(model(c.file));
    ASSERT_TRUE(result.root) << result.error;
    // A plain part, or a compound of one solid: the root holds the solid.
    std::vector<AcDb3dSolid*> solids;
    collectSolids(*result.root, solids);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(result.root->solids.size(), 1u);
    EXPECT_TRUE(result.root->children.empty());
    std::unique_ptr<AcDb3dSolid> solid(solids[0]);
    EXPECT_TRUE(nbemu::modeler::isValidShape(*solid));
    EXPECT_EQ(nbemu::geometryOf(*solid)->faceCount(), c.faces);
    const AcDbExtents ext = extentsOf(*solid);
    const AcGeVector3d size = ext.maxPoint() - ext.minPoint();
    EXPECT_NEAR(std::min({size.x, size.y, size.z}), c.shortestSide, 0.02 * c.shortestSide);
  }
}

// An assembly placing one part twice, written by the kernel's own writer.
std::string writeAssembly() {
  const std::string path = ::testing::TempDir() + "nb_modeler_assembly.step";
  Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
  Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  const TDF_Label part = tool->AddShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), false);
  const TDF_Label assembly = tool->NewShape();
  for (double dx : {10.0, 20.0}) {
    gp_Trsf move;
    move.SetTranslation(gp_Vec(dx, 0, 0));
    tool->AddComponent(assembly, part, TopLoc_Location(move));
  }
  tool->UpdateAssemblies();
  STEPCAFControl_Writer writer;
  EXPECT_TRUE(writer.Transfer(doc));
  EXPECT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  return path;
}

TEST_F(ModelerTest, AnAssemblyPlacesOneSharedPartTwice) {
  const std::string path = writeAssembly();
  nbemu::modeler::ImportResult result = nbemu::modeler::importStep(path);
  std::remove(path.c_str());
  ASSERT_TRUE(result.root) << result.error;
  ASSERT_EQ(result.root->children.size(), 2u);
  EXPECT_TRUE(result.root->solids.empty());
  const auto& first = result.root->children[0];
  const auto& second = result.root->children[1];
  EXPECT_EQ(first.node, second.node);
  ASSERT_EQ(first.node->solids.size(), 1u);
  std::unique_ptr<AcDb3dSolid> part(first.node->solids[0]);
  expectNear(AcGePoint3d::kOrigin + first.placement.translation(), {10, 0, 0});
  expectNear(AcGePoint3d::kOrigin + second.placement.translation(), {20, 0, 0});
  expectNear(extentsOf(*part).maxPoint(), {1, 2, 3}, 1e-7);
}

TEST_F(ModelerTest, BadStepFilesGiveTheHostsMessage) {
  const std::string missing = "/nonexistent/part.step";
  const std::string notStep = std::string(NB_SOURCE_DIR) + "/README.md";
  for (const std::string& path : {missing, notStep}) {
    nbemu::modeler::ImportResult result = nbemu::modeler::importStep(path);
    EXPECT_FALSE(result.root);
    EXPECT_EQ(result.error.rfind("Can't read STEP file " + path + ": ", 0), 0u) << result.error;
  }
}

// A reader past its time is stopped, and the host goes on.
TEST_F(ModelerTest, AReaderPastItsTimeLimitIsStopped) {
  const std::string path = model("small-cover-1mm.step");
  nbemu::modeler::ImportResult result = nbemu::modeler::importStep(path, /*timeLimitSeconds=*/0);
  EXPECT_FALSE(result.root);
  EXPECT_EQ(result.error,
            "Can't read STEP file " + path + ": the reader did not finish within 0 seconds.");
  result = nbemu::modeler::importStep(path);
  ASSERT_TRUE(result.root) << result.error;
  for (AcDb3dSolid* solid : result.root->solids) delete solid;
}

// The solids of an import, deleted; false when it read none.
bool releaseImport(nbemu::modeler::ImportResult& result) {
  if (!result.root) return false;
  std::vector<AcDb3dSolid*> solids;
  collectSolids(*result.root, solids);
  for (AcDb3dSolid* solid : solids) delete solid;
  return !solids.empty();
}

int openDescriptors() {
  int count = 0;
  if (DIR* folder = ::opendir("/proc/self/fd")) {
    while (::readdir(folder)) ++count;
    ::closedir(folder);
  }
  return count;
}

// True when a child of this process has ended and nobody waited for it.
bool zombieChild() {
  siginfo_t info{};
  return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

std::string damaged(const std::string& file) {
  return std::string(NB_SOURCE_DIR) + "/../shared/bad-inputs/step/" + file;
}

// What work answers, run in a child of this test: a host of its own, so
// that this one keeps its reader service. Empty when the child could not be
// made, did not answer or was not waited for.
std::string answerOfAChild(const std::function<std::string()>& work) {
  // Closed on exec: a reader program the child starts does not hold it open.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return "";
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return "";
  }
  if (child == 0) {
    ::close(report[0]);
    const std::string answer = work();
    const ssize_t sent = ::write(report[1], answer.data(), answer.size());
    ::_exit(sent == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  ::close(report[1]);
  std::string answer;
  char buffer[64];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(n));
  ::close(report[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return "";
  return answer;
}

// The reader runs in a service process made once: imports good, damaged,
// crashing and stopped ones leave no descriptor and no ended child behind,
// and the service lives on through its workers' crashes.
TEST_F(ModelerTest, ImportsLeaveNoDescriptorOrChildBehind) {
  ASSERT_TRUE(nbemu::modeler::startStepReadService());
  nbemu::modeler::ImportResult first = nbemu::modeler::importStep(model("small-cover-1mm.step"));
  ASSERT_TRUE(releaseImport(first)) << first.error;
  const int service = nbemu::modeler::stepReadServiceProcess();
  ASSERT_GT(service, 0);
  const int descriptors = openDescriptors();
  const struct {
    std::string path;
    int seconds;
    const char* reason;  // empty: it imports
  } cases[] = {
      {model("turned-adapter-chamfers.step"), 300, ""},
      {damaged("adapter-SEGV-StepGeom_Direction-NbDirectionRatios.step"), 300,
       "the kernel's reader crashed on it (a segmentation fault): the file is damaged."},
      {damaged("adapter-stack-overflow-StepShape_OrientedEdge-EdgeEnd.step"), 300,
       "the kernel's reader crashed on it"},
      {model("small-cover-1mm.step"), 0, "the reader did not finish within 0 seconds."},
  };
  for (int round = 0; round < 5; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      nbemu::modeler::ImportResult result = nbemu::modeler::importStep(c.path, c.seconds);
      if (*c.reason == '\0') {
        EXPECT_TRUE(releaseImport(result)) << result.error;
      } else {
        EXPECT_FALSE(result.root);
        EXPECT_EQ(result.error.rfind("Can't read STEP file " + c.path + ": " + c.reason, 0), 0u)
            << result.error;
      }
    }
  }
  EXPECT_EQ(openDescriptors(), descriptors);
  EXPECT_FALSE(zombieChild());
  EXPECT_EQ(nbemu::modeler::stepReadServiceProcess(), service);
}

// A relative path names a file in the folder the host is in at the import,
// whichever it was in when the service was made.
TEST_F(ModelerTest, RelativePathsAreReadInTheHostsCurrentFolder) {
  ASSERT_TRUE(nbemu::modeler::startStepReadService());
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::string(NB_SOURCE_DIR) + "/../shared/models");
  nbemu::modeler::ImportResult read = nbemu::modeler::importStep("small-cover-1mm.step");
  nbemu::modeler::ImportResult missing = nbemu::modeler::importStep("no-such-model.step");
  nbemu::modeler::ImportResult crashed =
      nbemu::modeler::importStep("../bad-inputs/step/adapter-SEGV-Standard_Transient-IsKind.step");
  std::filesystem::current_path(before);
  EXPECT_TRUE(releaseImport(read)) << read.error;
  EXPECT_EQ(missing.error, "Can't read STEP file no-such-model.step: no such file.");
  EXPECT_EQ(crashed.error.rfind("Can't read STEP file "
                                "../bad-inputs/step/adapter-SEGV-Standard_Transient-IsKind.step: "
                                "the kernel's reader crashed on it",
                                0),
            0u)
      << crashed.error;
}

// A service that has gone (killed, or ended with the thread that made it)
// is made again by the next import, and the one gone is waited for.
TEST_F(ModelerTest, AServiceThatHasGoneIsMadeAgain) {
  ASSERT_TRUE(nbemu::modeler::startStepReadService());
  const int gone = nbemu::modeler::stepReadServiceProcess();
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::kill(gone, SIGKILL), 0);
  nbemu::modeler::ImportResult result =
      nbemu::modeler::importStep(model("turned-adapter-chamfers.step"));
  EXPECT_TRUE(releaseImport(result)) << result.error;
  EXPECT_NE(nbemu::modeler::stepReadServiceProcess(), gone);
  EXPECT_GT(nbemu::modeler::stepReadServiceProcess(), 0);
  EXPECT_FALSE(zombieChild());
}

// Without its reader program (none named, one that is no reader, one that
// is missing) a host reads in a child of its own, with the same results.
// Each host is a child of this test, so that this one keeps its service.
TEST_F(ModelerTest, WithoutItsReaderProgramAHostForksTheReader) {
  for (const char* reader : {"", "/bin/false", "/no/such/nbstepreader"}) {
    SCOPED_TRACE(reader);
    const std::string answers = answerOfAChild([reader] {
      ::setenv("NB_STEP_READER", reader, 1);
      const char started = nbemu::modeler::startStepReadService() ? 1 : 0;
      nbemu::modeler::ImportResult good = nbemu::modeler::importStep(model("small-cover-1mm.step"));
      const char read = releaseImport(good) ? 1 : 0;
      const std::string crashing = damaged("adapter-SEGV-Standard_Transient-IsKind.step");
      const char crashed =
          nbemu::modeler::importStep(crashing).error ==
                  "Can't read STEP file " + crashing +
                      ": the kernel's reader crashed on it (a segmentation fault): the file is "
                      "damaged."
              ? 1
              : 0;
      return std::string{started, read, crashed};
    });
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], 0) << "a service started";
    EXPECT_EQ(answers[1], 1) << "the model was not read";
    EXPECT_EQ(answers[2], 1) << "the crash was not reported";
  }
}

// The service ends with the process that made it, even one that ends
// without a word.
TEST_F(ModelerTest, TheServiceEndsWithItsHost) {
  const std::string answer = answerOfAChild([] {
    const int made =
        nbemu::modeler::startStepReadService() ? nbemu::modeler::stepReadServiceProcess() : -1;
    return std::string(reinterpret_cast<const char*>(&made), sizeof made);
  });
  int service = -1;
  ASSERT_EQ(answer.size(), sizeof service);
  std::memcpy(&service, answer.data(), sizeof service);
  ASSERT_GT(service, 0);
  ASSERT_NE(service, nbemu::modeler::stepReadServiceProcess());
  // Gone, or ended and not yet waited for by whoever took it over.
  const auto ended = [service] {
    if (::kill(service, 0) != 0) return errno == ESRCH;
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(service) + "/stat").c_str(), "r");
    if (!stat) return true;
    char state = '?';
    const int read = std::fscanf(stat, "%*d %*s %c", &state);
    std::fclose(stat);
    return read == 1 && (state == 'Z' || state == 'X');
  };
  for (int wait = 0; wait < 100 && !ended(); ++wait) ::usleep(50000);
  EXPECT_TRUE(ended());
}

}  // namespace
}  // namespace nbtest
