// readPrompt: prompts by number from the install folder's prompt file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frame/prompt_file.h"
#include "tests/support/host_session.h"

namespace {

namespace fs = std::filesystem;

class PromptFileTest : public testing::Test {
 protected:
  nbemu::Session session;
  // One folder per process: both builds' tests run at once.
  fs::path folder = fs::path(testing::TempDir()) / ("nb_install_" + std::to_string(::getpid()));

  void SetUp() override {
    fs::create_directories(folder);
    setFolder(folder.string() + "/");
  }
  void TearDown() override { fs::remove_all(folder); }

  void setFolder(const std::string& path) {
    session.lisp().setVariable("nbkat", nbemu::lisp::makeString(path));
  }
  void writePrompts(const std::string& text) {
    std::ofstream(folder / "nb_prmpt.txt", std::ios::binary) << text;
  }
  std::string prompt(int number) { return nb::readPrompt(number); }
  const std::string& printed() { return session.transcript().text(); }
};

TEST_F(PromptFileTest, LinesByNumberAndTheLastPastTheEnd) {
  writePrompts("a\nb\nc\n");
  EXPECT_EQ(prompt(2), "b");
  EXPECT_EQ(prompt(1), "a");
  EXPECT_EQ(prompt(3), "c");
  EXPECT_EQ(prompt(5), "c");
  EXPECT_EQ(printed(), "");
}

TEST_F(PromptFileTest, CarriageReturnsAreNoPartOfTheText) {
  writePrompts("first\r\nNext\r\nlast");
  EXPECT_EQ(prompt(2), "Next");
  EXPECT_EQ(prompt(3), "last");
}

TEST_F(PromptFileTest, LongLinesComeInPiecesOf199) {
  std::string line(450, 'x');
  line[0] = '1';
  line[199] = '2';
  line[398] = '3';
  writePrompts(line + "\nafter\n" + std::string(198, 'y') + "\nend\n");
  EXPECT_EQ(prompt(1), std::string("1") + std::string(198, 'x'));
  EXPECT_EQ(prompt(2), std::string("2") + std::string(198, 'x'));
  EXPECT_EQ(prompt(3), std::string("3") + std::string(51, 'x'));
  EXPECT_EQ(prompt(4), "after");
  EXPECT_EQ(prompt(5), std::string(198, 'y')) << "198 characters are one line";
  EXPECT_EQ(prompt(6), "end");
}

TEST_F(PromptFileTest, OneBufferForAllPrompts) {
  writePrompts("a\nb\n");
  const char* first = nb::readPrompt(1);
  const char* second = nb::readPrompt(2);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "b") << "the next call overwrites the text";
}

TEST_F(PromptFileTest, NumbersBelowOneAndEmptyFilesGiveNothing) {
  writePrompts("a\n");
  EXPECT_EQ(prompt(1), "a");
  EXPECT_EQ(prompt(0), "");
  EXPECT_EQ(prompt(-3), "");
  writePrompts("");
  EXPECT_EQ(prompt(1), "");
  EXPECT_EQ(printed(), "");
}

TEST_F(PromptFileTest, MissingConfigurationIsSaidEveryTime) {
  session.lisp().setVariable("nbkat", nbemu::lisp::nil());
  const std::string unset = "\nARX ERROR: Can't find LISP variable nbkat.\nCan't display prompt. ";
  EXPECT_EQ(prompt(1), "");
  EXPECT_EQ(prompt(2), "");
  EXPECT_EQ(printed(), unset + unset);

  session.transcript().clear();
  session.lisp().setVariable("nbkat", nbemu::lisp::makeInt(3));
  EXPECT_EQ(prompt(1), "");
  EXPECT_EQ(printed(), unset) << "a value that is no string counts as none";

  session.transcript().clear();
  setFolder(folder.string() + "/missing/");
  EXPECT_EQ(prompt(1), "");
  EXPECT_EQ(printed(), "\nARX ERROR: Can't open prompt file.");
}

TEST_F(PromptFileTest, AFolderTooLongForThePathIsRefused) {
  writePrompts("a\n");
  // 151 characters in all fit; one more does not (and must not overrun).
  std::string base = folder.string() + "/";
  std::string fits = base + std::string(151 - 12 - base.size() - 1, 'd') + "/";
  fs::create_directories(fits);
  std::ofstream(fits + "nb_prmpt.txt") << "deep\n";
  setFolder(fits);
  EXPECT_EQ(prompt(1), "deep");
  setFolder(fits + "e/");
  EXPECT_EQ(prompt(1), "");
  EXPECT_EQ(session.transcript().text(), "\nARX ERROR: Can't open prompt file.");
  setFolder(std::string(5000, 'z'));
  EXPECT_EQ(prompt(1), "");
}

}  // namespace
