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

Answer Input::ask(const std::string& prompt) {
  transcript_.write(prompt);
  if (!queue_.empty()) {
    Answer a = queue_.front();
    queue_.pop_front();
    transcript_.write(a.escape ? std::string("*Cancel*") : a.text);
    return a;
  }
  if (terminal_) {
    std::string line;
    if (std::getline(*terminal_, line)) {
      // The terminal showed what was typed; the transcript keeps it too.
      Answer a = parseAnswer(line);
      transcript_.record(a.escape ? std::string("*Cancel*\n") : a.text + "\n");
      return a;
    }
  }
  transcript_.write("*Cancel* [no answers left]");
  return Answer{true, ""};
}

}  // namespace nbemu
