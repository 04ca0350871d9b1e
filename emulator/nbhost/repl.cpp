#include "emulator/nbhost/repl.h"

#include <string>

#include "emulator/cmdline/line_source.h"
#include "emulator/core/session.h"
#include "emulator/lisp/printer.h"

namespace nbemu {

bool isCompleteInput(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == ';') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    }
  }
  return !inString && depth <= 0;
}

void runInteractive(Session& session, LineSource& in) {
  Transcript& out = session.transcript();
  std::string pending;
  for (;;) {
    out.ensureNewline();
    std::string prompt = pending.empty() ? "Command: " : "(_> ";
    out.write(prompt);
    TypedLine typed = in.readLine(prompt);
    if (typed.kind == TypedLine::Kind::End) break;
    if (typed.kind == TypedLine::Kind::Escape) {
      // Esc at the command line drops what was typed so far.
      out.record("*Cancel*\n");
      pending.clear();
      continue;
    }
    const std::string& line = typed.text;
    if (in.echoes())
      out.record(line + "\n");
    else
      out.write(line + "\n");
    pending += line + "\n";
    if (!isCompleteInput(pending)) continue;
    std::string text = pending;
    pending.clear();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    auto result = session.lisp().evalText(text, "command line");
    if (!result.ok) continue;
    std::string shown = lisp::prin1(result.value);
    if (!shown.empty()) {
      out.ensureNewline();
      out.write(shown + "\n");
    }
  }
  out.ensureNewline();
}

}  // namespace nbemu
