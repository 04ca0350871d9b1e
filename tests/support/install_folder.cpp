#include "tests/support/install_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace nbtest {

namespace fs = std::filesystem;

std::string uniqueTempFolder(const std::string& tag) {
  static int made = 0;
  return (fs::path(testing::TempDir()) /
          (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++made)))
      .string();
}

InstallFolder::InstallFolder(nbemu::Session& session, const std::string& tag)
    : path_(uniqueTempFolder(tag) + "/") {
  fs::remove_all(path_);
  fs::create_directories(path_);
  fs::copy_file(std::string(NB_SOURCE_DIR) + "/examples/install/nb_prmpt.txt",
                path_ + "nb_prmpt.txt");
  session.lisp().setVariable("nbkat", nbemu::lisp::makeString(path_));
}

InstallFolder::~InstallFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace nbtest
