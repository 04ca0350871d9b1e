// The function table: each row's entry file defines its handler, the banner
// sets no value, and the README's table of functions is made from it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/host_session.h"

using nbtest::Build;
using nbtest::HostSession;

namespace {

struct Entry {
  int code;
  std::string name;
  std::string file;  // of the entry function, from the project root
  std::string description;
};

std::vector<Entry> tableEntries() {
  return {
#define NB_FUNCTION(code, name, file, description) {code, #name, file, description},
#include "frame/functions.def"
#undef NB_FUNCTION
  };
}

std::string readSource(const std::string& path) {
  std::ifstream in(std::string(NB_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The README's row for an entry, as the table makes it.
std::string readmeRow(const Entry& e) {
  return "| " + std::to_string(e.code) + " | `" + e.name + "` | `" + e.file + "` | " +
         e.description + " |";
}

TEST(FunctionTable, EveryRowNamesTheFileThatDefinesItsHandler) {
  for (const Entry& e : tableEntries()) {
    SCOPED_TRACE(e.name);
    const std::string source = readSource(e.file);
    ASSERT_FALSE(source.empty()) << e.file << " not found";
    EXPECT_NE(source.find("int " + e.name + "(const resbuf*"), std::string::npos) << e.file;
    EXPECT_FALSE(e.description.empty());
  }
}

TEST(FunctionTable, BannerIgnoresArgumentsAndGivesNil) {
  for (Build build : {Build::kR14, Build::kR13}) {
    HostSession host(build);
    EXPECT_EQ(host.prin1("(nb_ads_cp 1 \"x\" '(1 2))"), "nil");
    std::string banner = host.printed();
    host.clearPrinted();
    EXPECT_EQ(host.prin1("(nb_ads_cp)"), "nil");
    EXPECT_EQ(host.printed(), banner);
    EXPECT_EQ(banner.rfind("\n", 0), 0u) << "messages begin with a newline";
    EXPECT_NE(banner.find(nbtest::buildName(build)), std::string::npos);
  }
}

TEST(FunctionTable, ReadmeFunctionTableIsMadeFromTheTable) {
  const std::string readme = readSource("README.md");
  ASSERT_FALSE(readme.empty()) << "README.md not found";
  // Rows: | code | `name` | ...
  std::regex row(R"(\|\s*\d+\s*\|\s*`nb_\w+`\s*\|[^\n]*)");
  std::vector<std::string> rows;
  for (std::sregex_iterator it(readme.begin(), readme.end(), row), end; it != end; ++it)
    rows.push_back(it->str());
  std::string expected;
  for (const Entry& e : tableEntries()) expected += readmeRow(e) + "\n";
  std::string found;
  for (const std::string& r : rows) found += r + "\n";
  EXPECT_EQ(found, expected) << "the README's rows, made from frame/functions.def:\n" << expected;
}

}  // namespace
