// nbhost's view: the page's server, what it is shown, and the line source
// that takes answers from the page and the terminal at once. SIGINT and
// SIGTERM end the session at its next prompt.
#pragma once

#include <memory>
#include <string>

#include "emulator/view/view_line_source.h"
#include "emulator/view/view_publisher.h"
#include "emulator/view/view_server.h"
#include "emulator/view/view_state.h"

namespace nbemu {

class Session;

class ViewSession {
 public:
  ViewSession(Session& session, ViewFiles files);
  ~ViewSession();

  // Serves the page; false with why when it cannot. The drawing is sent
  // as it stands now.
  bool start(std::string& error);
  std::string address() const { return server_.address(); }
  LineSource& lineSource() { return source_; }
  std::ostream& echo() { return publisher_.echo(); }

 private:
  ViewState state_;
  ViewPublisher publisher_;
  ViewServer server_;
  ViewLineSource source_;
};

// The page's files beside nbhost (share/nbview) and three.js where Debian
// installs it.
ViewFiles installedViewFiles();

}  // namespace nbemu
