#include "emulator/cmdline/transcript.h"

#include <sstream>

namespace nbemu {

void Transcript::write(const std::string& text) {
  record(text);
  if (echo_) echo_->write(text.data(), static_cast<std::streamsize>(text.size())).flush();
}

void Transcript::record(const std::string& text) {
  if (text.empty()) return;
  text_ += text;
  atLineStart_ = text.back() == '\n';
}

void Transcript::ensureNewline() {
  if (!atLineStart_) write("\n");
}

void Transcript::alert(const std::string& text) {
  alerts_.push_back(text);
  std::ostringstream box;
  box << "\n+-- alert ---------------------------------\n";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) box << "| " << line << '\n';
  box << "+------------------------------------------\n";
  write(box.str());
}

void Transcript::clear() {
  text_.clear();
  alerts_.clear();
  atLineStart_ = true;
}

}  // namespace nbemu
