#include "tests/emulator/sat/sat_checks.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

namespace nbtest {

namespace fs = std::filesystem;

namespace {

// Debian's interpreter, which sees Debian's python3-ezdxf (the one on PATH
// may be another).
const char* const kPython = "/usr/bin/python3";

std::string checker() {
  return std::string(NB_SOURCE_DIR) + "/tests/emulator/sat/check_sat.py";
}

std::string run(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = ::pclose(pipe);
  return out;
}

std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

int intField(const std::string& json, const std::string& name) {
  std::smatch m;
  if (std::regex_search(json, m, std::regex("\"" + name + "\": (-?[0-9]+)")))
    return std::stoi(m[1]);
  return -1;
}

std::string stringField(const std::string& json, const std::string& name) {
  std::smatch m;
  if (std::regex_search(json, m, std::regex("\"" + name + "\": \"((?:[^\"\\\\]|\\\\.)*)\"")))
    return m[1];
  return "";
}

std::vector<std::string> problemsOf(const std::string& json) {
  std::vector<std::string> problems;
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"problems\": \\[([^\\]]*)\\]"))) return problems;
  const std::string list = m[1];
  std::regex item("\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator();
       ++it)
    problems.push_back((*it)[1]);
  return problems;
}

}  // namespace

SatFolder::SatFolder(const std::string& name)
    : path_((fs::path(testing::TempDir()) / (name + "_" + std::to_string(::getpid()))).string()) {
  fs::remove_all(path_);
  fs::create_directories(path_);
}

SatFolder::~SatFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::vector<std::string> SatFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool independentReaderAvailable(std::string& reason) {
  int status = 0;
  std::string out = run(std::string(kPython) + " -c 'import ezdxf.acis.api'", status);
  if (status != 0) reason = "python3-ezdxf is not installed: " + out;
  return status == 0;
}

std::map<std::string, ReaderVerdict> readIndependently(const std::vector<std::string>& files) {
  std::string command = std::string(kPython) + " " + quoted(checker());
  for (const std::string& f : files) command += " " + quoted(f);
  int status = 0;
  const std::string out = run(command, status);
  EXPECT_EQ(status, 0) << out;
  std::map<std::string, ReaderVerdict> verdicts;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::string file = stringField(line, "file");
    if (file.empty()) continue;
    ReaderVerdict v;
    v.error = stringField(line, "error");
    v.bodies = intField(line, "bodies");
    v.faces = intField(line, "faces");
    v.loops = intField(line, "loops");
    v.coedges = intField(line, "coedges");
    v.edges = intField(line, "edges");
    v.vertices = intField(line, "vertices");
    v.problems = problemsOf(line);
    verdicts[file] = v;
  }
  return verdicts;
}

}  // namespace nbtest
