#include "emulator/core/host_lisp_functions.h"

#include "emulator/commands/command_lisp_functions.h"
#include "emulator/library/library_functions.h"
#include "emulator/picking/entity_lisp_functions.h"
#include "emulator/picking/input_lisp_functions.h"
#include "emulator/picking/picking_lisp_functions.h"
#include "emulator/picking/selection_lisp_functions.h"
#include "emulator/sysvars/system_variable_functions.h"

namespace nbemu {

void defineHostLispFunctions(Session& session) {
  defineAnswerFunctions(session);
  defineFaultFunctions(session);
  defineArxFunctions(session);
  definePickingLispFunctions(session);
  defineInputLispFunctions(session);
  defineSelectionLispFunctions(session);
  defineEntityLispFunctions(session);
  defineCommandLispFunctions(session);
  defineSystemVariableFunctions(session);
  defineGeometryFunctions(session);
  defineConsoleFunctions(session);
  defineFileFunctions(session);
}

}  // namespace nbemu
