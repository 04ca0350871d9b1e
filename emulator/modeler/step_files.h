// The parts of the STEP import: the kernel's reader (run in a child
// process), and the tree it makes as bytes, to hand from child to parent.
#pragma once

#include <optional>
#include <string>

#include "emulator/modeler/modeler.h"

namespace nbemu::modeler {

// The file through the kernel's reader, in this process (which a damaged file
// may crash).
ImportResult readStepInThisProcess(const std::string& path);

// Sets up the reader's tables once in this process, so that each child
// finds them made instead of making them again.
void prepareStepReader();

// "Can't read STEP file PATH: WHY"
ImportResult importFailure(const std::string& path, const std::string& why);

// The result as bytes: the tree, its placements, and the solids in the
// kernel's binary shape format. The solids stay with result.
std::string encodeImport(const ImportResult& result);
// The result back from bytes, with new solids; nothing when the bytes are
// incomplete or not such a result.
std::optional<ImportResult> decodeImport(const std::string& bytes);

}  // namespace nbemu::modeler
