// Where the answers to prompts come from: answers queued by the script, then
// those of an answers file, then (in an interactive run) the terminal.
//
// An answer is one line as a user would type it: a word, a number, a point
// "x,y,z", an empty line for Enter, or <Esc> for the Esc key. A run that is
// not interactive and has no answers left gets Esc, with a note in the
// transcript, so that a script never hangs.
#pragma once

#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "emulator/cmdline/input_rules.h"
#include "emulator/cmdline/line_source.h"
#include "emulator/cmdline/transcript.h"

namespace nbemu {

struct Answer {
  bool escape = false;
  std::string text;  // empty with escape false: Enter
};

// The spelling of the Esc key in scripts and answers files.
inline constexpr const char* kEscSpelling = "<Esc>";
Answer parseAnswer(const std::string& line);

class Input {
 public:
  explicit Input(Transcript& transcript) : transcript_(transcript) {}

  void queue(const Answer& answer) { queue_.push_back(answer); }
  void queueLine(const std::string& line) { queue(parseAnswer(line)); }
  // Queues every line of the file; false when it cannot be read.
  bool queueFile(const std::string& path);
  std::size_t pending() const { return queue_.size(); }
  void clear() { queue_.clear(); }

  // Where to read when nothing is queued (null: nowhere, so Esc).
  void setLineSource(LineSource* source) { source_ = source; }
  LineSource* lineSource() const { return source_; }
  // A stream to read lines from when nothing is queued (null: none).
  void setTerminal(std::istream* terminal);

  // Shows prompt and gives the next answer. A queued answer is echoed after
  // the prompt, as if typed; the terminal echoes its own.
  Answer ask(const std::string& prompt);

  // initget's rules hold for the next user-input call only: it takes them.
  void setRules(const InputRules& rules) { rules_ = rules; }
  InputRules takeRules() {
    InputRules r = rules_;
    rules_ = InputRules();
    return r;
  }
  // The text of the last keyword (or arbitrary input) a call answered with.
  void setLastKeyword(const std::string& keyword) { lastKeyword_ = keyword; }
  const std::string& lastKeyword() const { return lastKeyword_; }

 private:
  Transcript& transcript_;
  std::deque<Answer> queue_;
  LineSource* source_ = nullptr;
  std::unique_ptr<StreamLineSource> streamSource_;  // set by setTerminal
  InputRules rules_;
  std::string lastKeyword_;
};

}  // namespace nbemu
