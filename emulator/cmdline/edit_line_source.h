// Typed lines from a terminal through a line editor (libedit): editing,
// history kept in a file between sessions, Tab completing function names,
// Esc cancelling the prompt as in the host, Ctrl-C cancelling it too, and
// Ctrl-D on an empty line ending the input.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "emulator/cmdline/line_source.h"

struct editline;
struct history;

namespace nbemu {

class EditLineSource : public LineSource {
 public:
  struct Options {
    std::string historyFile;  // "" keeps no history
    // The names Tab completes from (any case; completed in lower case).
    std::function<std::vector<std::string>()> completions;
    // What the terminal's current line shows already (the prompt and any
    // text before it): the editor redraws it as its own prompt.
    std::function<std::string()> currentLine;
  };
  explicit EditLineSource(Options options);
  ~EditLineSource() override;
  EditLineSource(const EditLineSource&) = delete;
  EditLineSource& operator=(const EditLineSource&) = delete;

  TypedLine readLine(const std::string& prompt) override;

  // Ctrl-C: a SIGINT handler that only sets this flag (the interpreter polls
  // it), so the process and its drawing live on.
  static void installInterruptHandler();
  static volatile std::sig_atomic_t* interruptFlag();

 private:
  static int readChar(editline* el, wchar_t* out);
  static unsigned char complete(editline* el, int key);
  static char* promptOf(editline* el);

  Options options_;
  editline* el_ = nullptr;
  history* history_ = nullptr;
  std::string prompt_;
  bool escaped_ = false;
};

}  // namespace nbemu
