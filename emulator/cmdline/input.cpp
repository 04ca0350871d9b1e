#include "emulator/cmdline/input.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace nbemu {

namespace {
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

Answer parseAnswer(const std::string& line) {
  std::string text = line;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (equalsIgnoringCase(text, kEscSpelling)) return Answer{true, ""};
  return Answer{false, text};
}

bool Input::queueFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) queueLine(line);
  return true;
}

void Input::setTerminal(std::istream* terminal) {
  streamSource_ = terminal ? std::make_unique<StreamLineSource>(*terminal) : nullptr;
  source_ = streamSource_.get();
}

Answer Input::ask(const std::string& prompt) {
  if (beforeAsk_) beforeAsk_(prompt);
  transcript_.write(prompt);
  if (!queue_.empty()) {
    Answer a = queue_.front();
    queue_.pop_front();
    transcript_.write(a.escape ? std::string("*Cancel*") : a.text);
    return a;
  }
  if (source_) {
    TypedLine line = source_->readLine(prompt);
    if (line.kind != TypedLine::Kind::End) {
      Answer a{line.kind == TypedLine::Kind::Escape, line.text};
      if (watcher_) watcher_(a);
      std::string shown = a.escape ? std::string("*Cancel*") : a.text;
      // A terminal showed what was typed; the transcript keeps it too.
      if (source_->echoes())
        transcript_.record(shown + "\n");
      else
        transcript_.write(shown);
      return a;
    }
  }
  transcript_.write("*Cancel* [no answers left]");
  return Answer{true, ""};
}

}  // namespace nbemu
