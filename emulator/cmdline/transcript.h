// The command line's output: everything printed, prompted, echoed and shown
// in alert boxes, in order. It is kept for tests and echoed to a stream for
// people.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace nbemu {

class Transcript {
 public:
  void setEcho(std::ostream* out) { echo_ = out; }

  void write(const std::string& text);
  // Keeps text without echoing it: what a terminal has shown already.
  void record(const std::string& text);
  // Starts a new line unless the output already stands at one.
  void ensureNewline();
  // An alert box: recorded apart from printed text and drawn as a framed box.
  void alert(const std::string& text);

  const std::string& text() const { return text_; }
  const std::vector<std::string>& alerts() const { return alerts_; }
  bool atLineStart() const { return atLineStart_; }
  void clear();

 private:
  std::ostream* echo_ = nullptr;
  std::string text_;
  std::vector<std::string> alerts_;
  bool atLineStart_ = true;
};

}  // namespace nbemu
