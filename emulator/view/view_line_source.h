// The view session's line source: a line comes from the page (typed,
// clicked, a keyword button, Esc) or from the terminal, whichever is first.
// The terminal is read with poll(), so a waiting prompt also wakes for the
// page and for the signal that ends the session.
#pragma once

#include <optional>
#include <string>

#include "emulator/cmdline/line_source.h"
#include "emulator/view/view_publisher.h"
#include "emulator/view/view_state.h"

namespace nbemu {

class Session;

class ViewLineSource : public LineSource {
 public:
  // terminalFd: where typed lines come from (-1: the page only).
  ViewLineSource(Session& session, ViewState& state, ViewPublisher& publisher, int terminalFd);

  TypedLine readLine(const std::string& prompt) override;
  bool echoes() const override { return lastFromTerminal_ && terminalEchoes_; }

 private:
  // A whole line from what the terminal gave, if there is one.
  bool takeTerminalLine(std::string& line);
  // Reads what the terminal has; false at its end.
  bool readTerminal();
  std::optional<TypedLine> fromPage(const PageInput& input);

  Session& session_;
  ViewState& state_;
  ViewPublisher& publisher_;
  int terminalFd_;
  bool terminalEchoes_;
  bool lastFromTerminal_ = false;
  std::string pending_;  // read from the terminal, not yet a whole line
};

}  // namespace nbemu
