// An install folder for a benchmark run: a folder of this process with the
// example prompt file copied in, made once.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace nbbench {

inline std::string makeInstallFolder(const std::string& tag) {
  namespace fs = std::filesystem;
  std::string folder =
      (fs::temp_directory_path() / (tag + "_" + std::to_string(::getpid()))).string() + "/";
  fs::create_directories(folder);
  fs::copy_file(std::string(NB_SOURCE_DIR) + "/examples/install/nb_prmpt.txt",
                folder + "nb_prmpt.txt", fs::copy_options::overwrite_existing);
  return folder;
}

}  // namespace nbbench
