// ACISOUT: the selected 3D solids, bodies and regions written to a SAT text
// file (version 400), replacing a file of that name without a question.
#pragma once

#include "emulator/commands/builtin_commands.h"

namespace nbemu::commands {

void registerAcisOutCommand(const Registrar& add);  // ACISOUT

}  // namespace nbemu::commands
