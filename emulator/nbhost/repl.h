// The interactive command line: LISP typed at a terminal.
#pragma once

#include <istream>

namespace nbemu {

class Session;

void runInteractive(Session& session, std::istream& in);

// True when text holds no unclosed list or string (so it can be evaluated).
bool isCompleteInput(const std::string& text);

}  // namespace nbemu
