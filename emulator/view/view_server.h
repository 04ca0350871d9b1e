// The view's web server: on the loopback interface only, on a port the
// system picks, and every request must carry the run's random token (as
// ?t= or an X-Nb-Token header) and name this server as its Host (and
// Origin, when it sends one). What the page may send is no more than a line
// typed at the terminal: text, Esc, a click, or the end of the session.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "emulator/view/view_state.h"

namespace nbemu {

struct ViewFiles {
  std::string pageDir;   // index.html, view.js, view.css
  std::string threeDir;  // three.min.js and examples/js/controls/OrbitControls.js
};

class ViewServer {
 public:
  ViewServer(ViewState& state, ViewFiles files);
  ~ViewServer();
  ViewServer(const ViewServer&) = delete;
  ViewServer& operator=(const ViewServer&) = delete;

  // Binds and starts serving; false (with why) when it cannot.
  bool start(std::string& error);
  void stop();
  int port() const { return port_; }
  const std::string& token() const { return token_; }
  std::string address() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  ViewState& state_;
  ViewFiles files_;
  std::string token_;
  int port_ = 0;
  std::thread thread_;
};

// 32 hex digits from the system's random source.
std::string newViewToken();

}  // namespace nbemu
