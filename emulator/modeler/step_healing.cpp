#include "emulator/modeler/step_healing.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace nbemu::modeler {

namespace {

namespace fs = std::filesystem;

// The settings the healing reads on top of the kernel's resource "STEP".
const char* const kOverrides =
    "FromSTEP.FixShape.FixIntersectingWiresMode : 0\n"
    "FromSTEP.FixShape.FixNonAdjacentIntersectingEdgesMode : 0\n";

// Where Debian and a source build keep the kernel's STEP resource.
std::string kernelResourceFolder() {
  if (const char* root = std::getenv("CASROOT")) {
    const fs::path folder = fs::path(root) / "src" / "XSTEPResource";
    if (fs::exists(folder / "STEP")) return folder.string();
  }
  const fs::path debian = "/usr/share/opencascade/resources/XSTEPResource";
  return fs::exists(debian / "STEP") ? debian.string() : std::string();
}

// The folder of this process's resource, removed when the process ends.
struct OwnResource {
  fs::path folder;
  ~OwnResource() {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
};

}  // namespace

void boundStepHealing() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!std::getenv("CSF_STEPDefaults")) {
    const std::string folder = kernelResourceFolder();
    if (folder.empty()) return;  // the kernel's built-in settings stay
    ::setenv("CSF_STEPDefaults", folder.c_str(), 0);
  }
  if (std::getenv("CSF_STEPUserDefaults")) return;  // the user's own
  static OwnResource own;
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "nbhost_step_XXXXXX").string();
  if (error || !::mkdtemp(pattern.data())) return;
  own.folder = pattern;
  std::ofstream(own.folder / "STEP") << kOverrides;
  ::setenv("CSF_STEPUserDefaults", own.folder.c_str(), 0);
}

}  // namespace nbemu::modeler
