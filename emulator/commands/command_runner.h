// Runs host commands from a list of answers: the first token names a
// command, the next ones answer its questions; when it has ended, the next
// token names the next command. Answers that run out are asked on the
// command line (CommandInput).
#pragma once

#include <deque>

#include "emulator/commands/command_token.h"

namespace nbemu {
class Session;
}

namespace nbemu::commands {

// RTNORM when every command ended normally; RTERROR for an unknown command
// or one that failed, RTCAN for one cancelled with Esc. Tokens after a
// command that did not end normally are dropped. An Enter between commands
// does nothing (no command is repeated).
int runCommands(Session& session, std::deque<Token> tokens);

}  // namespace nbemu::commands
