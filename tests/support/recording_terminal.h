// A scripted terminal for tests: it answers the prompts as a user typing
// would, one line each, and notes at each answer the prompt it answers and
// what the display had highlighted. Attached to the session's input while
// it lives; answers queued in the session come first, as they do for a
// person at the terminal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "emulator/cmdline/line_source.h"
#include "emulator/core/session.h"
#include "emulator/db/display.h"
#include "host/ge/gepnt3d.h"

namespace nbtest {

// One answer, made when its prompt is open: "" is Enter, "<Esc>" Esc.
using TerminalAnswer = std::function<std::string(nbemu::Session&)>;
TerminalAnswer typed(const std::string& text);
// A world point, typed in the UCS current at its prompt.
TerminalAnswer pointInUcs(const AcGePoint3d& world);

// The display as it was when one answer was read.
struct AnswerMoment {
  std::string prompt;  // the last line of the transcript
  std::vector<nbemu::Highlight> highlights;
};

class RecordingTerminal : public nbemu::LineSource {
 public:
  RecordingTerminal(nbemu::Session& session, std::vector<TerminalAnswer> answers);
  RecordingTerminal(nbemu::Session& session, const std::vector<std::string>& answers);
  ~RecordingTerminal() override;
  RecordingTerminal(const RecordingTerminal&) = delete;
  RecordingTerminal& operator=(const RecordingTerminal&) = delete;

  nbemu::TypedLine readLine(const std::string& prompt) override;

  const std::vector<AnswerMoment>& moments() const { return moments_; }
  std::size_t unused() const { return answers_.size() - next_; }

 private:
  nbemu::Session& session_;
  nbemu::LineSource* before_;
  std::vector<TerminalAnswer> answers_;
  std::size_t next_ = 0;
  std::vector<AnswerMoment> moments_;
};

}  // namespace nbtest
