#include "emulator/view/view_line_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "emulator/cmdline/input.h"
#include "emulator/view/click_point.h"

namespace nbemu {

ViewLineSource::ViewLineSource(Session& session, ViewState& state, ViewPublisher& publisher,
                               int terminalFd)
    : session_(session),
      state_(state),
      publisher_(publisher),
      terminalFd_(terminalFd),
      terminalEchoes_(terminalFd >= 0 && ::isatty(terminalFd) != 0) {}

bool ViewLineSource::takeTerminalLine(std::string& line) {
  const std::size_t newline = pending_.find('\n');
  if (newline == std::string::npos) return false;
  line = pending_.substr(0, newline);
  pending_.erase(0, newline + 1);
  return true;
}

bool ViewLineSource::readTerminal() {
  char buffer[4096];
  const ssize_t n = ::read(terminalFd_, buffer, sizeof buffer);
  if (n > 0) {
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

std::optional<TypedLine> ViewLineSource::fromPage(const PageInput& input) {
  switch (input.kind) {
    case PageInput::Kind::Text:
      return TypedLine::ofText(input.text);
    case PageInput::Kind::Escape:
      return TypedLine::escape();
    case PageInput::Kind::End:
      state_.end();
      return TypedLine::end();
    case PageInput::Kind::Pick:
      if (std::optional<std::string> text = clickedPointText(session_, input))
        return TypedLine::ofText(*text);
      return std::nullopt;  // the clicked thing is gone: nothing typed
  }
  return std::nullopt;
}

TypedLine ViewLineSource::readLine(const std::string& prompt) {
  publisher_.publishScene();
  publisher_.publishPrompt(prompt, true);
  auto answered = [&](TypedLine line, bool fromTerminal) {
    lastFromTerminal_ = fromTerminal;
    publisher_.publishPrompt(prompt, false);
    return line;
  };
  for (;;) {
    if (state_.endRequested()) state_.end();
    if (state_.snapshot().ended) return answered(TypedLine::end(), false);
    std::string line;
    if (takeTerminalLine(line)) {
      Answer a = parseAnswer(line);
      return answered(a.escape ? TypedLine::escape() : TypedLine::ofText(a.text), true);
    }
    PageInput input;
    if (state_.take(input)) {
      if (std::optional<TypedLine> typed = fromPage(input)) return answered(*typed, false);
      continue;
    }
    pollfd fds[2] = {{state_.wakeFd(), POLLIN, 0}, {terminalFd_, POLLIN, 0}};
    const nfds_t count = terminalFd_ >= 0 ? 2 : 1;
    if (::poll(fds, count, -1) < 0 && errno != EINTR) return answered(TypedLine::end(), false);
    if (fds[0].revents) state_.drainWake();
    if (count == 2 && fds[1].revents) {
      if (!readTerminal()) {
        // Ctrl-D at a terminal ends the session; the end of a file or pipe
        // only leaves the page to answer.
        const bool terminal = terminalEchoes_;
        terminalFd_ = -1;
        if (!pending_.empty()) pending_ += '\n';
        if (terminal && pending_.empty()) {
          state_.end();
          return answered(TypedLine::end(), true);
        }
      }
    }
  }
}

}  // namespace nbemu
