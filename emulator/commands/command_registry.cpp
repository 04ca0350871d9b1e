#include "emulator/commands/command_registry.h"

#include <cctype>
#include <map>

#include "emulator/commands/builtin_commands.h"

namespace nbemu::commands {

namespace {

using Registry = std::map<std::string, CommandHandler>;

Registry& registry() {
  // Built on first use, so that registering from anywhere (also from static
  // initialisation elsewhere) finds the built-ins in place.
  static Registry commands = [] {
    Registry r;
    registerBuiltinCommands([&r](const std::string& name, CommandHandler handler) {
      r[normalizeCommandName(name)] = std::move(handler);
    });
    return r;
  }();
  return commands;
}

}  // namespace

std::string normalizeCommandName(const std::string& name) {
  std::size_t start = 0;
  while (start < name.size() && (name[start] == '_' || name[start] == '.')) ++start;
  std::string key;
  for (std::size_t i = start; i < name.size(); ++i)
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  return key;
}

void registerCommand(const std::string& name, CommandHandler handler) {
  std::string key = normalizeCommandName(name);
  if (key.empty() || !handler) return;
  registry()[key] = std::move(handler);
}

std::optional<CommandHandler> findCommand(const std::string& name) {
  std::string key = normalizeCommandName(name);
  auto it = registry().find(key);
  if (it == registry().end()) return std::nullopt;
  return it->second;
}

const CommandHandler* commandOfKey(const std::string& key) {
  auto it = registry().find(key);
  return it == registry().end() ? nullptr : &it->second;
}

std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const auto& entry : registry()) names.push_back(entry.first);
  return names;
}

}  // namespace nbemu::commands
