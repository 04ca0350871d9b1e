#include "emulator/commands/builtin_commands.h"

namespace nbemu::commands {

void registerBuiltinCommands(const Registrar& add) {
  registerPrimitiveCommands(add);
  registerBooleanCommands(add);
  registerEditCommands(add);
  registerBlockCommands(add);
  registerImportCommand(add);
}

}  // namespace nbemu::commands
