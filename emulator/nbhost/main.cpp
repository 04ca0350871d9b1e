// nbhost: the headless host. Loads a module and (with --drawing) imports a
// STEP file into the drawing, then evaluates LISP from -e expressions, a
// script or the terminal, with prompts answered from the script, an answers
// file or the terminal.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "emulator/cmdline/edit_line_source.h"
#include "emulator/cmdline/line_source.h"
#include "emulator/commands/command_runner.h"
#include "emulator/core/session.h"
#include "emulator/lisp/printer.h"
#include "emulator/nbhost/options.h"
#include "emulator/nbhost/repl.h"
#include "emulator/sysvars/system_variable_functions.h"
#include "host/adsdefs.h"

namespace fs = std::filesystem;

namespace {

// The modules are built into modules/ beside nbhost's bin/.
std::string defaultModulePath(bool r13) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path dir = ec ? fs::current_path() : exe.parent_path();
  return (dir.parent_path() / "modules" / (r13 ? "nb_arx13.so" : "nb_arx14.so")).string();
}

// Kept between sessions: $NBHOST_HISTORY, else ~/.nbhost_history.
std::string historyFile() {
  if (const char* path = std::getenv("NBHOST_HISTORY")) return path;
  if (const char* home = std::getenv("HOME")) return std::string(home) + "/.nbhost_history";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = nbemu::parseHostOptions(argc, argv, error);
  if (!options) {
    std::cerr << "nbhost: " << error << "\n" << nbemu::hostUsage();
    return 2;
  }
  if (options->help) {
    std::cout << nbemu::hostUsage();
    return 0;
  }

  nbemu::Session session;
  nbemu::Transcript& out = session.transcript();
  out.setEcho(&std::cout);
  const bool onTerminal = ::isatty(STDIN_FILENO) != 0;
  const bool interactive = options->script.empty() && options->expressions.empty() && onTerminal;
  // A person at a terminal types through the line editor; anything else
  // (a pipe, a test's terminal without a screen) is read as plain lines.
  std::unique_ptr<nbemu::LineSource> terminal;
  if (onTerminal && ::isatty(STDOUT_FILENO) != 0) {
    nbemu::EditLineSource::Options editing;
    editing.historyFile = historyFile();
    editing.completions = [&session] { return session.lisp().functionNames(); };
    editing.currentLine = [&out] {
      const std::string& text = out.text();
      const auto lastBreak = text.rfind('\n');
      return lastBreak == std::string::npos ? text : text.substr(lastBreak + 1);
    };
    terminal = std::make_unique<nbemu::EditLineSource>(std::move(editing));
  } else {
    terminal = std::make_unique<nbemu::StreamLineSource>(std::cin);
  }
  if (onTerminal) session.input().setLineSource(terminal.get());
  if (interactive) {
    nbemu::EditLineSource::installInterruptHandler();
    session.lisp().setInterruptFlag(nbemu::EditLineSource::interruptFlag());
  }

  if (!options->answersFile.empty() && !session.input().queueFile(options->answersFile)) {
    std::cerr << "nbhost: can't read answers file " << options->answersFile << "\n";
    return 2;
  }

  std::string module =
      options->modulePath.empty() ? defaultModulePath(options->r13) : options->modulePath;
  if (!session.applications().load(module)) {
    out.ensureNewline();
    return 1;
  }

  if (!options->drawing.empty()) {
    // IMPORT prints why a file could not be read.
    using nbemu::commands::Token;
    int status = nbemu::commands::runCommands(
        session, {Token::ofText("_.IMPORT"), Token::ofText(options->drawing)});
    if (status != RTNORM) {
      out.ensureNewline();
      return 1;
    }
    nbemu::setDrawingFile(session, options->drawing);
  }

  for (const std::string& expr : options->expressions) {
    auto result = session.lisp().evalText(expr, "-e");
    if (!result.ok) continue;
    std::string shown = nbemu::lisp::prin1(result.value);
    out.ensureNewline();
    out.write(shown + "\n");
  }
  if (!options->script.empty()) session.lisp().evalFile(options->script);
  if (interactive) nbemu::runInteractive(session, *terminal);

  out.ensureNewline();
  return session.failures() > 0 ? 1 : 0;
}
