#include "tests/support/run_nbhost.h"

#include <sys/wait.h>

#include <cstdio>

namespace nbtest {

namespace {
HostRun runCommand(const std::string& cmd) {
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

// Single quotes for the shell: the folder may hold spaces.
std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
}  // namespace

HostRun runNbhost(const std::string& args) {
  return runCommand(std::string(NB_NBHOST) + " " + args + " </dev/null 2>&1");
}

HostRun runNbhostIn(const std::string& folder, const std::string& args) {
  return runCommand("cd " + quoted(folder) + " && " + NB_NBHOST + " " + args + " </dev/null 2>&1");
}

std::string modelPath(const std::string& file) {
  return std::string(NB_SOURCE_DIR) + "/../shared/models/" + file;
}

}  // namespace nbtest
