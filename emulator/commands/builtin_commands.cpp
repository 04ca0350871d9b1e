#include "emulator/commands/builtin_commands.h"
#include "emulator/commands/acisout_command.h"
#include "emulator/commands/ucs_command.h"

namespace nbemu::commands {

void registerBuiltinCommands(const Registrar& add) {
  registerPrimitiveCommands(add);
  registerBooleanCommands(add);
  registerEditCommands(add);
  registerBlockCommands(add);
  registerImportCommand(add);
  registerUcsCommand(add);
  registerAcisOutCommand(add);
}

}  // namespace nbemu::commands
