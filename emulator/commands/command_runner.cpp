#include "emulator/commands/command_runner.h"

#include <exception>
#include <string>

#include "emulator/commands/command_input.h"
#include "emulator/commands/command_registry.h"
#include "emulator/core/session.h"
#include "host/adsdefs.h"

namespace nbemu::commands {

namespace {

std::string shownName(const Token& token) {
  std::string key = token.kind == Token::Kind::Text ? normalizeCommandName(token.text) : "";
  return key.empty() ? echoText(token) : key;
}

}  // namespace

int runCommands(Session& session, std::deque<Token> tokens) {
  while (!tokens.empty()) {
    Token command = tokens.front();
    tokens.pop_front();
    if (command.kind == Token::Kind::Enter) continue;
    std::optional<CommandHandler> handler;
    if (command.kind == Token::Kind::Text) handler = findCommand(command.text);
    if (!handler) {
      session.transcript().write("\nUnknown command \"" + shownName(command) +
                                 "\".  Press F1 for help.");
      return RTERROR;
    }
    CommandInput input(session, normalizeCommandName(command.text), tokens);
    if (session.systemVariables().shortValue("CMDECHO") != 0)
      session.transcript().write("\nCommand: " + echoText(command));
    try {
      (*handler)(input);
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
