// nbhost's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nbemu {

struct HostOptions {
  std::string modulePath;  // empty: the default module beside nbhost
  bool r13 = false;        // load nb_arx13 instead of nb_arx14
  std::string answersFile;
  std::string drawing;                   // a STEP file imported before anything runs
  std::vector<std::string> expressions;  // -e, in order
  std::string script;
  bool view = false;         // serve the page and stay at Command: until ended
  std::string recordFile;    // every answer given, one a line
  std::string snapshotFile;  // a picture of the drawing at the end (.png, .svg)
  bool help = false;
};

// The options, or nothing with a message in error.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error);
const char* hostUsage();

}  // namespace nbemu
