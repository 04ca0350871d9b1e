// The host's commands by name. Names are case-insensitive; the prefixes "_"
// (the international name) and "." (the built-in command, not a
// redefinition) are stripped in any order, so "_.BOX", "._box" and "box"
// are one command. A leading "-" (the command-line form of a command that
// would open a dialog) is part of the name: "-BLOCK", "-INSERT".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nbemu::commands {

class CommandInput;

// Runs one command, reading its answers from input. It returns when the
// command ended normally; it ends a cancelled or failed command through
// input.fail(...) or input.cancel() (which throw CommandCancelled), having
// changed nothing in the drawing.
using CommandHandler = std::function<void(CommandInput& input)>;

// The name as the registry keys it: prefixes stripped, upper case. Empty
// when nothing is left of it.
std::string normalizeCommandName(const std::string& name);

// Adds or replaces a command. The built-in commands are registered the
// first time the registry is used.
void registerCommand(const std::string& name, CommandHandler handler);
// The handler of name (any spelling above), or nothing.
std::optional<CommandHandler> findCommand(const std::string& name);
// The handler of a name already normalized, or null; valid until a command
// of that name is registered again.
const CommandHandler* commandOfKey(const std::string& key);
// The normalized names of every command, sorted.
std::vector<std::string> commandNames();

}  // namespace nbemu::commands
