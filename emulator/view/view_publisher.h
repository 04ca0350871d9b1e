// Keeps the page's picture of the session current: the transcript as it
// grows, the prompt, the highlights as the display changes them, and the
// drawing when it differs from what the page was sent. Runs on the
// session's thread only.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

#include "emulator/view/view_state.h"

namespace nbemu {

class Session;

class ViewPublisher {
 public:
  ViewPublisher(Session& session, ViewState& state);
  ~ViewPublisher();
  ViewPublisher(const ViewPublisher&) = delete;
  ViewPublisher& operator=(const ViewPublisher&) = delete;

  // The transcript's echo: what goes to out and, as it is flushed, to the page.
  std::ostream& echo() { return echo_; }

  void publishTranscript();
  void publishHighlights();
  // The drawing, when it changed since the last time.
  void publishScene();
  void publishPrompt(const std::string& prompt, bool waiting);

 private:
  class Tee : public std::streambuf {
   public:
    Tee(std::ostream& out, ViewPublisher& owner) : out_(out), owner_(owner) {}

   protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    std::ostream& out_;
    ViewPublisher& owner_;
  };

  Session& session_;
  ViewState& state_;
  Tee tee_;
  std::ostream echo_;
  std::string sceneSignature_;
  int watcher_ = 0;
};

}  // namespace nbemu
