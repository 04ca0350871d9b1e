// The interactive command line: LISP typed at a terminal.
#pragma once

#include <string>

namespace nbemu {

class LineSource;
class Session;

// Reads LISP at "Command: " until the source ends.
void runInteractive(Session& session, LineSource& in);

// True when text holds no unclosed list or string (so it can be evaluated).
bool isCompleteInput(const std::string& text);

}  // namespace nbemu
