#include "emulator/view/view_state.h"

#include <fcntl.h>
#include <unistd.h>

namespace nbemu {

ViewState::ViewState() {
  if (::pipe(wakePipe_) == 0) {
    for (int fd : wakePipe_) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
}

ViewState::~ViewState() {
  for (int fd : wakePipe_)
    if (fd >= 0) ::close(fd);
}

void ViewState::changed() {
  ++state_.version;
  cv_.notify_all();
}

void ViewState::setTranscript(const std::string& whole) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.transcript == whole) return;
  state_.transcript = whole;
  changed();
}

void ViewState::setPrompt(const std::string& prompt, bool waiting) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.prompt == prompt && state_.waiting == waiting) return;
  state_.prompt = prompt;
  state_.waiting = waiting;
  changed();
}

void ViewState::setHighlights(std::string json) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.highlightsJson == json) return;
  state_.highlightsJson = std::move(json);
  changed();
}

void ViewState::setUcs(std::string json) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.ucsJson == json) return;
  state_.ucsJson = std::move(json);
  changed();
}

void ViewState::setScene(std::string json) {
  std::lock_guard<std::mutex> lock(mutex_);
  sceneJson_ = std::move(json);
  ++state_.sceneVersion;
  changed();
}

void ViewState::end() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.ended) return;
  state_.ended = true;
  state_.waiting = false;
  changed();
}

ViewSnapshot ViewState::snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

std::string ViewState::sceneJson() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sceneJson_;
}

ViewSnapshot ViewState::waitForChange(std::uint64_t since,
                                      std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  cv_.wait_for(lock, timeout, [&] { return state_.version != since; });
  return state_;
}

void ViewState::push(PageInput input) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A page cannot pile up more than a person types ahead.
    if (inputs_.size() >= 64) return;
    inputs_.push_back(std::move(input));
  }
  wake();
}

bool ViewState::take(PageInput& input) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (inputs_.empty()) return false;
  input = std::move(inputs_.front());
  inputs_.pop_front();
  return true;
}

void ViewState::wake() const {
  const char byte = 1;
  if (wakePipe_[1] >= 0) (void)!::write(wakePipe_[1], &byte, 1);
}

void ViewState::drainWake() const {
  char buffer[64];
  while (wakePipe_[0] >= 0 && ::read(wakePipe_[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace nbemu
