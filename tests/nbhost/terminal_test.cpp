// nbhost at a real terminal (tmux): Esc cancels what is typed, Ctrl-C
// cancels a running evaluation and leaves the drawing, Up recalls history,
// kept for the next session, Tab completes a function name, and Ctrl-D at
// "Command: " ends the session.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  ::pclose(pipe);
  return out;
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A machine without pseudo-terminals (a bare chroot whose /dev has no
// devpts mounted) cannot host a terminal at all.
bool havePseudoTerminals() {
  const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  bool ok = ::grantpt(fd) == 0 && ::unlockpt(fd) == 0;
  const char* name = ok ? ::ptsname(fd) : nullptr;
  ok = name != nullptr && ::access(name, F_OK) == 0;
  ::close(fd);
  return ok;
}

class Terminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!havePseudoTerminals()) GTEST_SKIP() << "this machine has no pseudo-terminals";
  }
  Terminal() : server_("nbterm" + std::to_string(::getpid())) {
    history_ = (fs::path(testing::TempDir()) / (server_ + "_history")).string();
    fs::remove(history_);
  }
  ~Terminal() override {
    tmux("kill-server");
    fs::remove(history_);
  }

  std::string tmux(const std::string& args) { return shell("tmux -L " + server_ + " " + args); }

  // Each session gets a new name and the one before stays (its pane sleeps):
  // killing the last session makes the server exit, and a session asked for
  // while it exits can be lost with it.
  ::testing::AssertionResult start() {
    const std::string command =
        "NBHOST_HISTORY=" + history_ + " " + NB_NBHOST + "; echo EXITED; sleep 60";
    session_ = "nb" + std::to_string(++sessions_);
    const std::string made =
        tmux("new-session -d -s " + session_ + " -x 150 -y 50 " + quoted(command));
    if (!tmux("has-session -t " + session_).empty())
      return ::testing::AssertionFailure() << "tmux made no session: " << made;
    return ::testing::AssertionSuccess();
  }
  void keys(const std::string& k) { tmux("send-keys -t " + session_ + " " + k); }
  void type(const std::string& text) { tmux("send-keys -t " + session_ + " -l " + quoted(text)); }
  std::string screen() { return tmux("capture-pane -p -t " + session_); }

  // Waits for text to show, as many times as given; false after 20 s.
  bool waitFor(const std::string& text, int times = 1) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      const std::string s = screen();
      int found = 0;
      for (auto at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++found;
      if (found >= times) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string server_;
  std::string history_;
  std::string session_;
  int sessions_ = 0;
};

TEST_F(Terminal, EscCtrlCHistoryAndCtrlD) {
  if (shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed (./nb installs it)";
  ASSERT_TRUE(start());
  ASSERT_TRUE(waitFor("Command:")) << screen();
  type("(command \"_.BOX\" '(0 0 0) '(1 1 1)) (setq a 0)");
  keys("Enter");
  ASSERT_TRUE(waitFor("Command:", 2)) << screen();

  // Esc drops what was typed: a stays 0.
  type("(setq a 5");
  keys("Escape");
  ASSERT_TRUE(waitFor("(setq a 5*Cancel*")) << screen();

  // Ctrl-C ends an endless loop and the session goes on with its drawing.
  // The key waits until the loop runs: a Ctrl-C that comes while the line
  // is still being read cancels the line instead.
  type("(progn (princ \"looping\\n\") (while t (setq a (1+ a))))");
  keys("Enter");
  ASSERT_TRUE(waitFor("\nlooping")) << screen();
  keys("C-c");
  ASSERT_TRUE(waitFor("; error: Function cancelled")) << screen();
  type("(list (> a 0) (type (entlast)))");
  keys("Enter");
  ASSERT_TRUE(waitFor("(T ENAME)")) << screen();

  // Up recalls the last line; Tab completes a name.
  keys("Up");
  keys("Enter");
  ASSERT_TRUE(waitFor("(T ENAME)", 2)) << screen();
  type("(strl");
  keys("Tab");
  type(" \"abc\")");
  keys("Enter");
  ASSERT_TRUE(waitFor("(strlen \"abc\")")) << screen();
  ASSERT_TRUE(waitFor("\n3\n")) << screen();

  keys("C-d");
  ASSERT_TRUE(waitFor("EXITED")) << screen();

  // The next session has the history of this one.
  ASSERT_TRUE(start());
  ASSERT_TRUE(waitFor("Command:")) << screen();
  keys("Up");
  ASSERT_TRUE(waitFor("Command: (strlen \"abc\")")) << screen();
  keys("C-a");
  keys("C-k");
  keys("C-d");
  ASSERT_TRUE(waitFor("EXITED")) << screen();
}

}  // namespace
