// Every script in examples/, run by nbhost as a user runs it, once with each
// build: its whole output must be the expected transcript kept beside the
// script (NAME.r14.expected, NAME.r13.expected), reals compared to the
// precision normaliseReals states. On a difference the output is written
// beside it as NAME.r14.actual and the differing lines are shown.
// NB_UPDATE_EXPECTED=1 (./nb test --update) writes the expected files anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_session.h"
#include "tests/support/install_folder.h"
#include "tests/support/run_nbhost.h"
#include "tests/support/transcript_text.h"

namespace {

namespace fs = std::filesystem;
using nbtest::Build;

const fs::path kExamples = fs::path(NB_SOURCE_DIR) / "examples";

struct Example {
  std::string name;  // the script's file name without .lsp
  Build build;
};

std::string suffix(Build build) {
  return build == Build::kR13 ? "r13" : "r14";
}

// For failure messages: the run's name instead of the struct's bytes.
void PrintTo(const Example& example, std::ostream* out) {
  *out << example.name << "." << suffix(example.build);
}

std::vector<std::string> scriptNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(kExamples, ec))
    if (e.path().extension() == ".lsp") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Example> examples() {
  std::vector<Example> all;
  for (const std::string& name : scriptNames())
    for (Build build : {Build::kR14, Build::kR13}) all.push_back({name, build});
  return all;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool updating() {
  const char* update = std::getenv("NB_UPDATE_EXPECTED");
  return update && std::string(update) == "1";
}

// A folder laid out as the repository is where it matters (examples/ with
// the script, its answers file and install/), so that the script runs as
// from the repository root; each run has its own, since the scripts write
// the SAT file into their install folder and the two builds run at once.
class ScriptFolder {
 public:
  explicit ScriptFolder(const std::string& name) : root_(nbtest::uniqueTempFolder("ex_" + name)) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "examples" / "install");
    fs::copy_file(kExamples / "install" / "nb_prmpt.txt",
                  root_ / "examples" / "install" / "nb_prmpt.txt");
    fs::copy_file(kExamples / (name + ".lsp"), root_ / "examples" / (name + ".lsp"));
    if (fs::exists(kExamples / (name + ".answers")))
      fs::copy_file(kExamples / (name + ".answers"), root_ / "examples" / (name + ".answers"));
  }
  ~ScriptFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;
  std::string path() const { return root_.string(); }

 private:
  fs::path root_;
};

class ExampleTranscript : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleTranscript, IsTheExpectedOne) {
  const Example& example = GetParam();
  ScriptFolder folder(example.name);
  std::string args = example.build == Build::kR13 ? "--r13 " : "";
  if (fs::exists(kExamples / (example.name + ".answers")))
    args += "--answers examples/" + example.name + ".answers ";
  nbtest::HostRun run =
      nbtest::runNbhostIn(folder.path(), args + "examples/" + example.name + ".lsp");
  const std::string actual = nbtest::normaliseReals(run.out);

  // A script the toolbox's developers copy must run clean and never wait
  // for an answer it has not queued.
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("[no answers left]"), std::string::npos) << run.out;

  const std::string base = example.name + "." + suffix(example.build);
  const fs::path expectedPath = kExamples / (base + ".expected");
  const fs::path actualPath = kExamples / (base + ".actual");
  std::error_code ignored;
  if (updating()) {
    writeFile(expectedPath, actual);
    fs::remove(actualPath, ignored);
    return;
  }
  if (!fs::exists(expectedPath)) {
    writeFile(actualPath, actual);
    FAIL() << "no expected transcript " << expectedPath.string() << "; the output is in "
           << actualPath.string() << " (./nb test --update writes the expected files)";
  }
  const std::string expected = readFile(expectedPath);
  if (expected == actual) {
    fs::remove(actualPath, ignored);
    return;
  }
  writeFile(actualPath, actual);
  ADD_FAILURE() << base << ": the output differs from " << expectedPath.string() << " (written to "
                << actualPath.string() << "; ./nb test --update takes it as expected)\n"
                << nbtest::lineDifference(expected, actual);
}

std::string exampleName(const ::testing::TestParamInfo<Example>& info) {
  std::string name = info.param.name + "_" + suffix(info.param.build);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ExampleTranscript, ::testing::ValuesIn(examples()), exampleName);

// The table above reads the folder: an empty or misplaced one must fail
// rather than test nothing.
TEST(ExampleScripts, AreFound) {
  EXPECT_FALSE(scriptNames().empty()) << kExamples.string();
}

// An expected transcript whose script has gone would never be checked.
TEST(ExampleScripts, EveryExpectedTranscriptHasItsScript) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(kExamples, ec)) {
    if (e.path().extension() != ".expected") continue;
    fs::path script = kExamples / (e.path().stem().stem().string() + ".lsp");
    EXPECT_TRUE(fs::exists(script)) << e.path().string();
  }
}

}  // namespace
