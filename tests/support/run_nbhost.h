// nbhost run as a user runs it, for tests of the program itself.
#pragma once

#include <string>

namespace nbtest {

struct HostRun {
  std::string out;  // standard output and error together
  int status = -1;  // the exit status, -1 when it did not exit
};

// Runs the built nbhost with args (shell words) and no standard input.
HostRun runNbhost(const std::string& args);
// The same, started in folder (relative paths in args and in the script are
// taken from there, as from the folder a user runs nbhost in).
HostRun runNbhostIn(const std::string& folder, const std::string& args);

// The path of a shared test model.
std::string modelPath(const std::string& file);

}  // namespace nbtest
