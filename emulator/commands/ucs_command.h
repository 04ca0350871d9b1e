// UCS: the command that sets the drawing's current user coordinate system.
#pragma once

#include "emulator/commands/builtin_commands.h"

namespace nbemu::commands {

void registerUcsCommand(const Registrar& add);  // UCS: World, 3point

}  // namespace nbemu::commands
