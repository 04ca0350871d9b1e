#include "emulator/commands/command_runner.h"

#include <exception>
#include <string>

#include "emulator/commands/command_input.h"
#include "emulator/commands/command_registry.h"
#include "emulator/core/session.h"
#include "host/adsdefs.h"

namespace nbemu::commands {

namespace {

std::string shownName(const Token& token, const std::string& key) {
  return key.empty() ? echoText(token) : key;
}

}  // namespace

int runCommands(Session& session, std::deque<Token> tokens) {
  while (!tokens.empty()) {
    Token command = std::move(tokens.front());
    tokens.pop_front();
    if (command.kind == Token::Kind::Enter) continue;
    std::string key = command.kind == Token::Kind::Text ? normalizeCommandName(command.text) : "";
    const CommandHandler* found = key.empty() ? nullptr : commandOfKey(key);
    if (!found) {
      session.transcript().write("\nUnknown command \"" + shownName(command, key) +
                                 "\".  Press F1 for help.");
      return RTERROR;
    }
    // A copy: the handler may register commands itself.
    const CommandHandler handler = *found;
    const bool echo = session.systemVariables().shortValue("CMDECHO") != 0;
    if (echo) session.transcript().write("\nCommand: " + echoText(command));
    CommandInput input(session, std::move(key), tokens, echo);
    try {
      handler(input);
    } catch (const CommandCancelled& cancelled) {
      return cancelled.status;
    } catch (const std::exception& e) {
      // A handler's own fault must not take the host down with it.
      session.transcript().write("\n" + input.commandName() + " failed: " + e.what());
      return RTERROR;
    } catch (...) {
      session.transcript().write("\n" + input.commandName() + " failed.");
      return RTERROR;
    }
  }
  return RTNORM;
}

}  // namespace nbemu::commands
