#include "emulator/nbhost/options.h"

namespace nbemu {

const char* hostUsage() {
  return "usage: nbhost [--module PATH] [--r13] [--drawing FILE.step] [--answers FILE]\n"
         "              [--view] [--record FILE] [--snapshot FILE] [-e EXPR]... [SCRIPT]\n"
         "  --module PATH   load this module instead of nb_arx14\n"
         "  --r13           load nb_arx13, the module for the older host\n"
         "  --drawing FILE  import the STEP file into the drawing before the -e\n"
         "                  expressions and the script run\n"
         "  --answers FILE  answers to prompts, one a line (<Esc> for Esc, an\n"
         "                  empty line for Enter)\n"
         "  --view          also show the drawing in a browser page (the address\n"
         "                  is printed); prompts wait for the page or the terminal,\n"
         "                  and the session stays at Command: until ended\n"
         "  --record FILE   write every answer given as a line of an answers file\n"
         "  --snapshot FILE draw the drawing into FILE (.png or .svg) at the end\n"
         "  -e EXPR         evaluate EXPR and print its value (repeatable)\n"
         "  SCRIPT          a LISP file evaluated after the -e expressions\n"
         "With neither SCRIPT nor -e on a terminal, nbhost asks for LISP.\n";
}

std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error) {
  HostOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        error = arg + " needs " + what;
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--r13") {
      o.r13 = true;
    } else if (arg == "--module") {
      auto v = value("a path");
      if (!v) return std::nullopt;
      o.modulePath = *v;
    } else if (arg == "--answers") {
      auto v = value("a file");
      if (!v) return std::nullopt;
      o.answersFile = *v;
    } else if (arg == "--view") {
      o.view = true;
    } else if (arg == "--record") {
      auto v = value("a file");
      if (!v) return std::nullopt;
      o.recordFile = *v;
    } else if (arg == "--snapshot") {
      auto v = value("a file");
      if (!v) return std::nullopt;
      o.snapshotFile = *v;
    } else if (arg == "--drawing") {
      auto v = value("a STEP file");
      if (!v) return std::nullopt;
      o.drawing = *v;
    } else if (arg == "-e") {
      auto v = value("an expression");
      if (!v) return std::nullopt;
      o.expressions.push_back(*v);
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else if (o.script.empty()) {
      o.script = arg;
    } else {
      error = "only one script may be given (" + o.script + ", " + arg + ")";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace nbemu
