// An install folder of a test's own: a fresh folder with the example prompt
// file copied in, and the LISP variable nbkat naming it (it ends with "/").
// The folder goes when the test ends.
#pragma once

#include <string>

#include "emulator/core/session.h"

namespace nbtest {

// A new folder name for this process: the tests of both builds run at once.
std::string uniqueTempFolder(const std::string& tag);

class InstallFolder {
 public:
  InstallFolder(nbemu::Session& session, const std::string& tag);
  ~InstallFolder();
  InstallFolder(const InstallFolder&) = delete;
  InstallFolder& operator=(const InstallFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace nbtest
