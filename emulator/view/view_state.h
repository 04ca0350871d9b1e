// What the session shows the page and what the page sends back, shared
// between the session's thread (which alone touches the drawing) and the
// server's threads (which only read and queue here).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace nbemu {

// One thing the page asks for; each is no more than a line typed.
struct PageInput {
  enum class Kind { Text, Escape, Pick, End };
  Kind kind = Kind::Text;
  std::string text;  // Text: the line
  // Pick: the leaf (ViewEntity::key), "face" or "edge" and its number, and
  // the world point the click met.
  std::string key;
  bool onEdge = false;
  int index = 0;
  double point[3] = {0, 0, 0};
};

struct ViewSnapshot {
  std::uint64_t version = 0;
  std::string transcript;
  std::string prompt;
  bool waiting = false;  // a prompt waits for an answer
  std::string highlightsJson = "[]";
  std::string ucsJson = "null";
  std::uint64_t sceneVersion = 0;
  bool ended = false;
};

class ViewState {
 public:
  ViewState();
  ~ViewState();
  ViewState(const ViewState&) = delete;
  ViewState& operator=(const ViewState&) = delete;

  // ---- From the session's thread ------------------------------------------
  void setTranscript(const std::string& whole);
  void setPrompt(const std::string& prompt, bool waiting);
  void setHighlights(std::string json);
  void setUcs(std::string json);
  void setScene(std::string json);  // a new scene version
  void end();

  // ---- From the server's threads ---------------------------------------------
  ViewSnapshot snapshot() const;
  std::string sceneJson() const;
  // Waits until the version passes since (or timeout); the snapshot then.
  ViewSnapshot waitForChange(std::uint64_t since, std::chrono::milliseconds timeout) const;
  void push(PageInput input);

  // ---- The line source ----------------------------------------------------------
  bool take(PageInput& input);
  // Readable when input was pushed (or the session was told to end): a
  // poll() on it wakes the waiting prompt. Safe to signal from a handler.
  int wakeFd() const { return wakePipe_[0]; }
  void wake() const;
  void drainWake() const;
  // From a signal handler: the session is to end at its next prompt.
  void requestEnd() {
    endRequested_ = true;
    wake();
  }
  bool endRequested() const { return endRequested_; }

 private:
  void changed();  // with mutex_ held

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  ViewSnapshot state_;
  std::string sceneJson_ = "{\"entities\":[]}";
  std::deque<PageInput> inputs_;
  int wakePipe_[2] = {-1, -1};
  std::atomic<bool> endRequested_{false};
};

}  // namespace nbemu
