// Every routine of the shared corpus of third-party LISP loads without an
// error: its top-level forms (vl-load-com among them) all run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_session.h"

namespace {

namespace fs = std::filesystem;

TEST(Corpus, EveryFileLoads) {
  const fs::path folder = fs::path(NB_SOURCE_DIR) / ".." / "shared" / "lisp";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".lsp" || ext == ".LSP") files.push_back(entry.path());
  }
  ASSERT_GE(files.size(), 12u) << "the corpus reads empty: " << folder;
  for (const fs::path& file : files) {
    nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
    EXPECT_TRUE(host.session().lisp().evalFile(file.string()).ok) << file << "\n" << host.printed();
    EXPECT_EQ(host.session().lisp().errorCount(), 0) << file;
  }
}

}  // namespace
