// STEP import of any file content, through the same child process as
// IMPORT: whatever the kernel's reader does with it, this process lives on
// and either has the file's solids or an error that names the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "emulator/modeler/modeler.h"

namespace {
void release(nbemu::modeler::ImportedNode& node, int depth) {
  for (AcDb3dSolid* solid : node.solids) delete solid;
  node.solids.clear();
  if (depth < 64)
    for (auto& child : node.children) release(*child.node, depth + 1);
}
}  // namespace

// The kernel makes its reader's tables and its shape reader's once per
// process and keeps them: made here, before the inputs, they are no leak of
// one input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nbemu::modeler::ImportResult warm = nbemu::modeler::importStep(
      std::string(NB_SOURCE_DIR) + "/../shared/models/turned-adapter-chamfers.step");
  if (warm.root) release(*warm.root, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/nb_step_fuzz_" + std::to_string(::getpid()) + ".step";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Well below the fuzzer's own limit: a reader that hangs is a reported
  // failure of the import, as the host reports it.
  nbemu::modeler::ImportResult result = nbemu::modeler::importStep(path, /*timeLimitSeconds=*/20);
  if (result.root) {
    release(*result.root, 0);
  } else if (result.error.rfind("Can't read STEP file " + path + ": ", 0) != 0) {
    __builtin_trap();  // a failure must say which file and why
  }
  return 0;
}
