#include "emulator/nbhost/view_session.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "emulator/core/session.h"

namespace nbemu {

namespace {

ViewState* signalled = nullptr;

void endOnSignal(int) {
  if (signalled) signalled->requestEnd();
}

}  // namespace

ViewSession::ViewSession(Session& session, ViewFiles files)
    : publisher_(session, state_),
      server_(state_, std::move(files)),
      source_(session, state_, publisher_, STDIN_FILENO) {}

ViewSession::~ViewSession() {
  server_.stop();
  if (signalled == &state_) {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    signalled = nullptr;
  }
}

bool ViewSession::start(std::string& error) {
  publisher_.publishScene();
  publisher_.publishTranscript();
  if (!server_.start(error)) return false;
  signalled = &state_;
  struct sigaction action {};
  action.sa_handler = endOnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return true;
}

ViewFiles installedViewFiles() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path dir = ec ? fs::current_path() : exe.parent_path();
  return ViewFiles{(dir.parent_path() / "share" / "nbview").string(), NB_THREE_DIR};
}

}  // namespace nbemu
