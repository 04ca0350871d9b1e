#include "tests/support/recording_terminal.h"

#include "emulator/cmdline/input.h"
#include "tests/support/drawings.h"

namespace nbtest {

TerminalAnswer typed(const std::string& text) {
  return [text](nbemu::Session&) { return text; };
}

TerminalAnswer pointInUcs(const AcGePoint3d& world) {
  return [world](nbemu::Session& session) { return pointText(session.ucs().fromWorld(world)); };
}

RecordingTerminal::RecordingTerminal(nbemu::Session& session, std::vector<TerminalAnswer> answers)
    : session_(session), before_(session.input().lineSource()), answers_(std::move(answers)) {
  session_.input().setLineSource(this);
}

RecordingTerminal::RecordingTerminal(nbemu::Session& session,
                                     const std::vector<std::string>& answers)
    : RecordingTerminal(session, [&] {
        std::vector<TerminalAnswer> made;
        for (const std::string& a : answers) made.push_back(typed(a));
        return made;
      }()) {}

RecordingTerminal::~RecordingTerminal() {
  session_.input().setLineSource(before_);
}

nbemu::TypedLine RecordingTerminal::readLine(const std::string& /*prompt*/) {
  if (next_ == answers_.size()) return nbemu::TypedLine::end();
  // The prompt is open now: the transcript's last line is what the user sees.
  const std::string& text = session_.transcript().text();
  std::size_t lineStart = text.rfind('\n');
  moments_.push_back(
      AnswerMoment{lineStart == std::string::npos ? text : text.substr(lineStart + 1),
                   session_.display().highlights()});
  nbemu::Answer answer = nbemu::parseAnswer(answers_[next_++](session_));
  return answer.escape ? nbemu::TypedLine::escape() : nbemu::TypedLine::ofText(answer.text);
}

}  // namespace nbtest
