// nbhost run as a user runs it: options, -e values, scripts, exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_nbhost.h"

namespace {

using nbtest::HostRun;

HostRun nbhost(const std::string& args) {
  return nbtest::runNbhost(args);
}

std::vector<std::string> nonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string writeFile(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(NbhostTest, ExpressionValuesOneALine) {
  for (const char* build : {"", "--r13"}) {
    HostRun run = nbhost(std::string(build) +
                         " -e '(nb_ads_xpolar 1 0 (/ pi 2))' -e '(nb_ads_ypolar 1 0 (/ pi 2))'"
                         " -e '(nb_ads_dr (list 3.0 0.0 4.0))' -e '(nb_ads_dr (list 0 2 0))'"
                         " -e '(nb_ads_dr 5)' -e '(nb_ads_cp)'");
    EXPECT_EQ(run.status, 0) << run.out;
    auto lines = nonEmptyLines(run.out);
    ASSERT_EQ(lines.size(), 8u) << run.out;
    EXPECT_NEAR(std::stod(lines[0]), 0.0, 1e-12);
    EXPECT_EQ(lines[1], "1.0");
    EXPECT_EQ(lines[2], "(0.6 0.0 0.8)");
    EXPECT_EQ(lines[3], "(0.0 1.0 0.0)");
    EXPECT_EQ(lines[4], "nil");
    EXPECT_NE(lines[5].find(*build ? "nb_arx13" : "nb_arx14"), std::string::npos);
    EXPECT_EQ(lines[7], "nil") << "the banner, then the value";
  }
}

TEST(NbhostTest, ScriptErrorsAreReportedAndTheRunFails) {
  std::string script = writeFile("bad.lsp",
                                 "(princ \"first\")\n"
                                 "(setq x (+ 1 \"a\"))\n"
                                 "(princ \"\\nstill runs\")\n");
  HostRun run = nbhost(script);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("; error: bad argument type"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("line 2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("still runs"), std::string::npos);
}

TEST(NbhostTest, AGoodScriptExitsZero) {
  std::string script = writeFile("good.lsp",
                                 "(defun half (x / h) (setq h (/ x 2.0)) h)\n"
                                 "(princ (half (nb_ads_ypolar 0 4 0)))\n");
  HostRun run = nbhost(script);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("2.0"), std::string::npos) << run.out;
}

// A toolbox's dialogue answered from an answers file: keywords and numbers
// under initget's rules, refused answers asked again.
TEST(NbhostTest, AnswersFileMeetsInitget) {
  std::string script = writeFile("ask.lsp",
                                 "(initget 1 \"Bend Flat\")\n"
                                 "(setq k (getkword \"\\nType [Bend/Flat]: \"))\n"
                                 "(initget 7)\n"
                                 "(setq n (getint \"\\nCount: \"))\n"
                                 "(prin1 (list k n))\n");
  std::string answers = writeFile("ask.txt", "x\nb\n0\n3\n");
  HostRun run = nbhost("--answers " + answers + " " + script);
  EXPECT_EQ(run.status, 0) << run.out;
  for (const char* shown : {"Type [Bend/Flat]: x\nInvalid option keyword.",
                            "Count: 0\nValue must be nonzero.", "(\"Bend\" 3)"})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
}

TEST(NbhostTest, BadCommandLinesAreRefused) {
  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"--frobnicate", "unknown option --frobnicate"},
      {"-e", "-e needs an expression"},
      {"--answers /no/such/file -e 1", "can't read answers file"},
      {"--module /no/such/module.so -e 1", "can't load application"},
      {"a.lsp b.lsp", "only one script"},
  };
  for (const Case& c : cases) {
    HostRun run = nbhost(c.args);
    EXPECT_NE(run.status, 0) << c.args;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
  }
}

}  // namespace

namespace {

TEST(NbhostTest, TheDrawingsFileIsDwgnameAndDwgprefix) {
  const std::string model = nbtest::modelPath("countersunk-plate-6mm.step");
  HostRun run = nbhost("--drawing " + model +
                       " -e '(getvar \"DWGNAME\")' -e '(findfile (strcat (getvar \"DWGPREFIX\")"
                       " (getvar \"DWGNAME\")))'");
  EXPECT_EQ(run.status, 0) << run.out;
  auto lines = nonEmptyLines(run.out);
  ASSERT_GE(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[lines.size() - 2], "\"countersunk-plate-6mm.step\"");
  EXPECT_NE(lines.back(), "nil") << run.out;
}

}  // namespace
