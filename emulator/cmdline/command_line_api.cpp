// Printing and asking on the command line: ads_printf, ads_alert and
// ads_getstring (initget does not apply to it).
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/core/session.h"
#include "host/ads.h"

using nbemu::Answer;
using nbemu::Session;

namespace {

// The longest answer ads_getstring hands back, its terminator not counted.
constexpr std::size_t kLongestStringAnswer = 132;

std::string promptText(const char* prompt) {
  return prompt ? prompt : "";
}

}  // namespace

int ads_printf(const char* format, ...) {
  if (!format) return 0;
  va_list ap;
  va_start(ap, format);
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    va_end(ap);
    return n;
  }
  std::vector<char> text(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(text.data(), text.size(), format, ap);
  va_end(ap);
  Session::current().transcript().write(std::string(text.data(), static_cast<std::size_t>(n)));
  return n;
}

int ads_alert(const char* text) {
  Session::current().transcript().alert(text ? text : "");
  return RTNORM;
}

int ads_getstring(int cronly, const char* prompt, char* result) {
  if (!result) return RTERROR;
  Answer a = Session::current().input().ask(promptText(prompt));
  if (a.escape) return RTCAN;
  std::string text = a.text;
  // Without cronly a space ends the answer, as it does when typed.
  if (!cronly) text = text.substr(0, text.find(' '));
  if (text.size() > kLongestStringAnswer) text.resize(kLongestStringAnswer);
  std::memcpy(result, text.c_str(), text.size() + 1);
  return RTNORM;
}
