// readConeSurfaces on small SAT texts that show each of its token rules,
// and on files the host's ACISOUT writes for cylinders and cones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "emulator/lisp/printer.h"
#include "emulator/lisp/resbuf_convert.h"
#include "host/ads.h"
#include "solid/cone_surface_reader.h"
#include "solid/sat_export.h"
#include "tests/support/host_session.h"

namespace {

namespace fs = std::filesystem;

class ConeSurfaceReaderTest : public testing::Test {
 protected:
  nbtest::HostSession host{nbtest::Build::kR14, false};
  fs::path folder = fs::path(testing::TempDir()) / ("nb_cones_" + std::to_string(::getpid()));
  std::string path = (folder / "nb_sat.sat").string();

  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }

  // The list read from a file holding text, as LISP prints it; "nothing"
  // when no list came back.
  std::string read(const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return readBack();
  }
  std::string readBack() {
    resbuf* chain = nb::readConeSurfaces(path.c_str());
    if (!chain) return "nothing";
    std::string printed = nbemu::lisp::prin1(nbemu::lisp::chainToList(chain).car());
    ads_relrb(chain);
    return printed;
  }
};

const std::string kExample = "cone-surface $-1 0 0 0 0 0 1 10 0 0 1 I I 0 1 10 forward I I I I #";
const std::string kExampleList = "(0.0 0.0 0.0 0.0 0.0 1.0 10.0 0.0 0.0 1.0 0.0 1.0 10.0)";

struct TokenCase {
  const char* rule;
  std::string text;
  std::string list;
};

TEST_F(ConeSurfaceReaderTest, TokenRules) {
  const TokenCase cases[] = {
      {"no record", "400 0 1 0\nplane-surface $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\n",
       "(\"cone_surface\")"},
      {"an empty file", "", "(\"cone_surface\")"},
      {"the attribute skipped, I not counted, stop before forward", kExample + "\n",
       "(\"cone_surface\" " + kExampleList + ")"},
      {"the first token skipped even when it begins with I",
       "cone-surface I 1 2 3 4 5 6 7 8 9 10 11 12 13 #\n",
       "(\"cone_surface\" (1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0 13.0))"},
      {"a token of another letter is 0.0; only decimal numbers are read",
       "cone-surface $-1 F nan inf 0x10 -2.5e1x +.5 1e 3. -0 $7 7.5E-1 12 #\n",
       "(\"cone_surface\" (0.0 0.0 0.0 0.0 -25.0 0.5 1.0 3.0 -0.0 0.0 0.75 12.0 0.0))"},
      {"a blank before the keyword: no record", " " + kExample + "\n", "(\"cone_surface\")"},
      {"further letters after the keyword: still a record, read after 13 characters",
       "cone-surfaceX $-1 1 2 3 4 5 6 7 8 9 10 11 12 13 #\n",
       "(\"cone_surface\" (0.0 1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0))"},
      {"the keyword's case counts", "Cone-surface $-1 1 2 3 #\n", "(\"cone_surface\")"},
      {"two records in file order",
       kExample + "\nface $-1 #\ncone-surface $-1 1 2 3 4 5 6 7 8 9 10 11 12 13 #\n",
       "(\"cone_surface\" " + kExampleList +
           " (1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0 13.0))"},
      {"the last line a record, ended by a line break: one sublist",
       "400 0 1 0\n" + kExample + "\n", "(\"cone_surface\" " + kExampleList + ")"},
      {"the last line a record without a line break", kExample,
       "(\"cone_surface\" " + kExampleList + ")"},
      {"carriage returns", kExample + "\r\n", "(\"cone_surface\" " + kExampleList + ")"},
      {"a record that ends early gives what it has", "cone-surface $-1 1 I 2 #\n",
       "(\"cone_surface\" (1.0 2.0 0.0))"},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(read(c.text), c.list);
  }
  EXPECT_EQ(host.printed(), "");
}

TEST_F(ConeSurfaceReaderTest, LongLinesComeInPiecesAndOnlyTheFirstIsARecord) {
  // A line of 1100 characters: the 1023 of its first piece hold the record's
  // values; the piece after them begins with the keyword but is no record.
  std::string record = "cone-surface $-1 1 2 3 4 5 6 7 8 9 10 11 12 13";
  record += std::string(1023 - record.size(), ' ');
  record += "cone-surface $-1 9 9 9 9 9 9 9 9 9 9 9 9 9 #";
  EXPECT_EQ(read(record + "\n" + kExample + "\n"),
            "(\"cone_surface\" (1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0 13.0) " +
                kExampleList + ")");
  // A line of exactly 1023 characters and its line break.
  std::string full = "face $-1";
  full += std::string(1023 - full.size(), 'x');
  EXPECT_EQ(read(full + "\n" + kExample + "\n"), "(\"cone_surface\" " + kExampleList + ")");
}

TEST_F(ConeSurfaceReaderTest, NoFileAndNoMemoryGiveNothing) {
  fs::remove(path);
  EXPECT_EQ(readBack(), "nothing");
  EXPECT_EQ(host.printed(), "") << "a missing file is no message";
  // Each node of the list in turn fails: nothing comes back and nothing is
  // left allocated (the leak check of the sanitizer build).
  std::ofstream(path) << kExample << "\n" << kExample << "\n";
  for (int n = 1; n <= 33; ++n) {
    SCOPED_TRACE(n);
    host.clearPrinted();
    host.session().faults().fail("ads_newrb", n);
    EXPECT_EQ(readBack(), "nothing");
    EXPECT_EQ(host.printed(), "\nARX: Out of memory.");
    host.session().faults().clear();
  }
  EXPECT_NE(readBack(), "nothing") << "33 nodes in all";
}

TEST_F(ConeSurfaceReaderTest, FilesTheHostWritesForCylindersAndCones) {
  host.eval("(command \"_.CYLINDER\" '(1 2 3) 4 5)");
  host.eval("(setq cylinder (entlast))");
  host.eval("(command \"_.CONE\" '(-10 0 0) 6 8)");
  host.eval("(command \"_.ACISOUT\" cylinder (entlast) \"\" \"" + path + "\")");
  resbuf* chain = nb::readConeSurfaces(path.c_str());
  ASSERT_TRUE(chain);
  const nbemu::lisp::Value list = nbemu::lisp::chainToList(chain).car();
  ads_relrb(chain);
  const std::vector<nbemu::lisp::Value> items = list.listElements().value();
  ASSERT_EQ(items.size(), 3u) << nbemu::lisp::prin1(list);
  EXPECT_EQ(items[0].asString(), "cone_surface");
  auto values = [](const nbemu::lisp::Value& record) {
    std::vector<double> v;
    const std::vector<nbemu::lisp::Value> fields = record.listElements().value();
    for (const auto& field : fields) v.push_back(field.asReal());
    return v;
  };
  // The cylinder: its base centre, +Z, the radius along X, sin 0, cos 1.
  EXPECT_EQ(values(items[1]), (std::vector<double>{1, 2, 3, 0, 0, 1, 4, 0, 0, 1, 0, 1, 4}));
  // The cone narrows along +Z: a negative half angle, tan = 6 / 8.
  const std::vector<double> cone = values(items[2]);
  ASSERT_EQ(cone.size(), 13u);
  EXPECT_EQ(std::vector<double>(cone.begin(), cone.begin() + 10),
            (std::vector<double>{-10, 0, 0, 0, 0, 1, 6, 0, 0, 1}));
  EXPECT_NEAR(cone[10], -0.6, 1e-15);
  EXPECT_NEAR(cone[11], 0.8, 1e-15);
  EXPECT_EQ(cone[12], 6);
}

TEST_F(ConeSurfaceReaderTest, SatFilePathHoldsAFolderOfAt141Characters) {
  char satPath[nb::kSatPathSize];
  EXPECT_EQ(nb::satFilePath(satPath), nb::kSatPathMissing) << "nbkat unset";
  host.eval("(setq nbkat 12)");
  EXPECT_EQ(nb::satFilePath(satPath), nb::kSatPathMissing) << "nbkat no string";
  host.eval("(setq nbkat \"/install/\")");
  ASSERT_EQ(nb::satFilePath(satPath), nb::kSatPathDone);
  EXPECT_STREQ(satPath, "/install/nb_sat.sat");
  const std::string longest(141, 'f');
  host.eval("(setq nbkat \"" + longest + "\")");
  ASSERT_EQ(nb::satFilePath(satPath), nb::kSatPathDone);
  EXPECT_EQ(std::string(satPath), longest + "nb_sat.sat");
  host.eval("(setq nbkat \"" + longest + "g\")");
  EXPECT_EQ(nb::satFilePath(satPath), nb::kSatPathTooLong);
  EXPECT_EQ(host.printed(), "");
}

}  // namespace
