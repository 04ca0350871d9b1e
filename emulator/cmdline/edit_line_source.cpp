#include "emulator/cmdline/edit_line_source.h"

#include <histedit.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace nbemu {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) {
  g_interrupted = 1;
}

// An escape sequence (an arrow key) follows its Esc at once; a lone Esc is
// the key itself.
constexpr int kEscapeSequenceWaitMs = 40;

EditLineSource* sourceOf(EditLine* el) {
  void* data = nullptr;
  el_get(el, EL_CLIENTDATA, &data);
  return static_cast<EditLineSource*>(data);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isNameChar(char c) {
  return !(std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '\'' ||
           c == '"' || c == ';');
}

}  // namespace

void EditLineSource::installInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read waiting for a key returns
  sigaction(SIGINT, &action, nullptr);
}

volatile std::sig_atomic_t* EditLineSource::interruptFlag() {
  return &g_interrupted;
}

EditLineSource::EditLineSource(Options options) : options_(std::move(options)) {
  el_ = el_init("nbhost", stdin, stdout, stderr);
  el_set(el_, EL_CLIENTDATA, this);
  el_set(el_, EL_EDITOR, "emacs");
  el_set(el_, EL_PROMPT, &EditLineSource::promptOf);
  el_set(el_, EL_GETCFN, &EditLineSource::readChar);
  el_set(el_, EL_ADDFN, "nb-complete", "Complete a function name", &EditLineSource::complete);
  el_set(el_, EL_BIND, "^I", "nb-complete", nullptr);

  history_ = history_init();
  HistEvent ev;
  history(history_, &ev, H_SETSIZE, 1000);
  history(history_, &ev, H_SETUNIQUE, 1);
  if (!options_.historyFile.empty()) history(history_, &ev, H_LOAD, options_.historyFile.c_str());
  el_set(el_, EL_HIST, history, history_);
}

EditLineSource::~EditLineSource() {
  if (history_) history_end(history_);
  if (el_) el_end(el_);
}

char* EditLineSource::promptOf(EditLine* el) {
  return sourceOf(el)->prompt_.data();
}

// One key, as libedit asks for it. A lone Esc and Ctrl-C end the line as
// end of input would, with the reason noted for readLine.
int EditLineSource::readChar(EditLine* el, wchar_t* out) {
  EditLineSource* self = sourceOf(el);
  for (;;) {
    unsigned char c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) {
      if (g_interrupted) {
        g_interrupted = 0;
        self->escaped_ = true;
        return 0;
      }
      continue;
    }
    if (n <= 0) return n == 0 ? 0 : -1;
    if (c == 0x1b) {
      pollfd fd{STDIN_FILENO, POLLIN, 0};
      if (::poll(&fd, 1, kEscapeSequenceWaitMs) <= 0) {
        self->escaped_ = true;
        return 0;
      }
    }
    *out = static_cast<wchar_t>(c);
    return 1;
  }
}

// Tab: the function name before the cursor completed, as far as all the
// names it can be agree; several left are listed under the line.
unsigned char EditLineSource::complete(EditLine* el, int /*key*/) {
  EditLineSource* self = sourceOf(el);
  const LineInfo* line = el_line(el);
  const char* start = line->cursor;
  while (start > line->buffer && isNameChar(start[-1])) --start;
  const std::string prefix = lower(std::string(start, line->cursor));
  if (prefix.empty() || !self->options_.completions) return CC_ERROR;
  std::vector<std::string> matches;
  for (const std::string& name : self->options_.completions()) {
    std::string n = lower(name);
    if (n.compare(0, prefix.size(), prefix) == 0) matches.push_back(n);
  }
  std::sort(matches.begin(), matches.end());
  matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
  if (matches.empty()) return CC_ERROR;
  std::string common = matches.front();
  for (const std::string& m : matches) {
    std::size_t i = 0;
    while (i < common.size() && i < m.size() && common[i] == m[i]) ++i;
    common.resize(i);
  }
  if (common.size() > prefix.size()) {
    el_insertstr(el, common.substr(prefix.size()).c_str());
    return CC_REFRESH;
  }
  if (matches.size() == 1) return CC_NORM;
  std::string listing = "\n";
  for (const std::string& m : matches) listing += m + "  ";
  std::fputs((listing + "\n").c_str(), stdout);
  return CC_REDISPLAY;
}

TypedLine EditLineSource::readLine(const std::string& prompt) {
  // The terminal shows the prompt already: draw the whole current line as
  // the editor's prompt over it, so that redrawing keeps it.
  std::string shown = options_.currentLine ? options_.currentLine() : prompt;
  const auto lastBreak = shown.rfind('\n');
  if (lastBreak != std::string::npos) shown.erase(0, lastBreak + 1);
  prompt_ = shown;
  std::fputs("\r", stdout);
  std::fflush(stdout);

  // A Ctrl-C pressed while nothing was read or run has nothing to cancel:
  // it must not cancel the next line.
  g_interrupted = 0;
  escaped_ = false;
  int count = 0;
  const char* text = el_gets(el_, &count);
  if (escaped_) {
    std::fputs("*Cancel*\n", stdout);
    std::fflush(stdout);
    return TypedLine::escape();
  }
  if (text == nullptr || count <= 0) return TypedLine::end();
  std::string typed(text, static_cast<std::size_t>(count));
  while (!typed.empty() && (typed.back() == '\n' || typed.back() == '\r')) typed.pop_back();
  if (typed.find_first_not_of(" \t") != std::string::npos) {
    HistEvent ev;
    history(history_, &ev, H_ENTER, typed.c_str());
    // Saved at once, so that a session that ends any way keeps it.
    if (!options_.historyFile.empty()) history(history_, &ev, H_SAVE, options_.historyFile.c_str());
  }
  return TypedLine::ofText(typed);
}

}  // namespace nbemu
