// Files through LISP: open in each mode, reading and writing by line and by
// character, princ to a file, findfile and load along the support path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/host_session.h"

namespace {

namespace fs = std::filesystem;

class FileFunctions : public testing::Test {
 protected:
  FileFunctions() {
    folder_ = fs::path(testing::TempDir()) /
              ("nb_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~FileFunctions() override { fs::remove_all(folder_); }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  std::string lisp(const std::string& name) const { return "\"" + path(name) + "\""; }

  fs::path folder_;
  nbtest::HostSession host{nbtest::Build::kR14, /*load=*/false};
};

TEST_F(FileFunctions, WriteAppendAndReadBack) {
  host.eval("(setq f (open " + lisp("a.txt") + " \"w\"))");
  EXPECT_EQ(host.prin1("(type f)"), "FILE");
  EXPECT_EQ(host.prin1("f"), "#<file \"" + path("a.txt") + "\">");
  EXPECT_EQ(host.prin1("(write-line \"one\" f)"), "\"one\"");
  EXPECT_EQ(host.prin1("(write-char 50 f)"), "50");
  host.eval("(princ \" two\" f) (prin1 \"q\" f) (close f)");
  host.eval("(setq f (open " + lisp("a.txt") + " \"a\")) (write-line \"\" f) (close f)");
  host.eval("(setq f (open " + lisp("a.txt") + " \"r\"))");
  EXPECT_EQ(host.prin1("(read-line f)"), "\"one\"");
  EXPECT_EQ(host.prin1("(read-char f)"), "50");
  EXPECT_EQ(host.prin1("(read-line f)"), "\" two\\\"q\\\"\"");
  EXPECT_EQ(host.prin1("(read-line f)"), "nil");
  EXPECT_EQ(host.prin1("(read-char f)"), "nil");
  EXPECT_EQ(host.prin1("(close f)"), "nil");
  EXPECT_EQ(host.printed(), "");  // nothing went to the command line
}

TEST_F(FileFunctions, CrLfLinesReadAsTheHostReadsThem) {
  std::ofstream(path("crlf.txt"), std::ios::binary) << "a\r\nb\r\n";
  host.eval("(setq f (open " + lisp("crlf.txt") + " \"r\"))");
  EXPECT_EQ(host.prin1("(list (read-line f) (read-char f) (read-char f) (read-line f))"),
            "(\"a\" 98 10 nil)");
}

TEST_F(FileFunctions, FailuresGiveNilOrTheHostsError) {
  EXPECT_EQ(host.prin1("(open " + lisp("missing.txt") + " \"r\")"), "nil");
  EXPECT_EQ(host.prin1("(open " + lisp("") + " \"r\")"), "nil");  // a folder
  EXPECT_EQ(host.prin1("(open " + lisp("no/such/dir/x.txt") + " \"w\")"), "nil");
  const std::pair<std::string, std::string> cases[] = {
      {"(open \"x\" \"q\")", "bad argument value: open mode q (\"r\", \"w\" or \"a\")"},
      {"(read-line 5)", "bad argument type: streamp: 5"},
      {"(close \"f\")", "bad argument type: streamp: \"f\""},
      {"(princ 1 'f)", "bad argument type: streamp: F"},
      {"(setq f (open " + lisp("w.txt") + " \"w\")) (read-line f)",
       "bad argument value: file not open for reading: #<file \"" + path("w.txt") + "\">"},
      {"(setq f (open " + lisp("w.txt") + " \"w\")) (close f) (write-line \"x\" f)",
       "bad argument value: file closed: #<file \"" + path("w.txt") + "\">"},
  };
  for (const auto& [text, message] : cases) {
    host.clearPrinted();
    EXPECT_FALSE(host.session().lisp().evalText(text, "t.lsp").ok) << text;
    EXPECT_EQ(host.printed(), "; error: " + message + " (t.lsp line 1)\n") << text;
  }
}

TEST_F(FileFunctions, FileNamesInParts) {
  std::ofstream(path("five.txt")) << "12345";
  const std::pair<std::string, std::string> cases[] = {
      {"(vl-filename-base \"c:\\\\acad\\\\acad.exe\")", "\"acad\""},
      {"(vl-filename-directory \"/a/b/c.lsp\")", "\"/a/b\""},
      {"(vl-filename-directory \"c.lsp\")", "\"\""},
      {"(vl-filename-extension \"/a/b.c/d.lsp\")", "\".lsp\""},
      {"(vl-filename-extension \"/a/b.c/d\")", "nil"},
      {"(vl-file-size " + lisp("five.txt") + ")", "5"},
      {"(vl-file-size " + lisp("none.txt") + ")", "nil"},
      {"(vl-file-directory-p " + lisp("") + ")", "T"},
      {"(vl-file-directory-p " + lisp("five.txt") + ")", "nil"},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(host.prin1(text), value) << text;
}

// The support path: the running script's folder, then the install folder,
// then the current folder.
TEST_F(FileFunctions, FindfileAndLoadSearchTheSupportPath) {
  fs::create_directories(folder_ / "lib");
  std::ofstream(path("lib/helper.lsp")) << "(defun helper () 42)\n";
  std::ofstream(path("main.lsp")) << "(setq found (findfile \"lib/helper.lsp\"))\n"
                                     "(load \"lib/helper\")\n";
  host.eval("(load " + lisp("main.lsp") + ")");
  EXPECT_EQ(host.prin1("found"), "\"" + path("lib/helper.lsp") + "\"");
  EXPECT_EQ(host.prin1("(helper)"), "42");
  EXPECT_EQ(host.prin1("(findfile \"no_such_file.lsp\")"), "nil");
  EXPECT_EQ(host.prin1("(findfile " + lisp("main.lsp") + ")"), lisp("main.lsp"));

  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  EXPECT_EQ(host.prin1("(findfile \"main.lsp\")"), lisp("main.lsp"));
  EXPECT_EQ(host.prin1("(load \"lib/helper.lsp\")"), "HELPER");
  fs::current_path(before);
  EXPECT_EQ(host.prin1("(findfile \"main.lsp\")"), "nil");
}

}  // namespace
