// The commands the host brings, one group a file; the registry calls
// registerBuiltinCommands once, when it is first used.
#pragma once

#include <functional>
#include <string>

#include "emulator/commands/command_registry.h"

namespace nbemu::commands {

using Registrar = std::function<void(const std::string& name, CommandHandler handler)>;

void registerBuiltinCommands(const Registrar& add);

void registerPrimitiveCommands(const Registrar& add);  // BOX, CYLINDER, CONE
void registerBooleanCommands(const Registrar& add);    // UNION, SUBTRACT, INTERSECT
void registerEditCommands(const Registrar& add);       // ERASE, LINE, REGENALL
void registerBlockCommands(const Registrar& add);      // -BLOCK, -INSERT
void registerImportCommand(const Registrar& add);      // IMPORT

}  // namespace nbemu::commands
