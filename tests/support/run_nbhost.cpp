#include "tests/support/run_nbhost.h"

#include <sys/wait.h>

#include <cstdio>

namespace nbtest {

HostRun runNbhost(const std::string& args) {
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

std::string modelPath(const std::string& file) {
  return std::string(NB_SOURCE_DIR) + "/../shared/models/" + file;
}

}  // namespace nbtest
