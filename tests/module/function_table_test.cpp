// The function table, the handlers that set no value, and the README's table
// of functions, which must list the same fifteen in the same order.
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
  bool built;
};

std::vector<Entry> tableEntries() {
  return {
#define NB_FUNCTION(code, name, built) {code, #name, built},
#include "frame/functions.def"
#undef NB_FUNCTION
  };
}

TEST(FunctionTable, FunctionsNotBuiltYetAnswerNil) {
  for (Build build : {Build::kR14, Build::kR13}) {
    HostSession host(build);
    for (const Entry& e : tableEntries()) {
      if (e.built) continue;
      EXPECT_EQ(host.prin1("(" + e.name + ")"), "nil") << e.name;
    }
    EXPECT_EQ(host.printed(), "");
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

TEST(FunctionTable, ReadmeStatusTableFollowsTheTable) {
  std::ifstream in(std::string(NB_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md not found";
  std::stringstream text;
  text << in.rdbuf();
  // Rows: | code | `name` | status ... |
  std::regex row(R"(\|\s*(\d+)\s*\|\s*`(nb_\w+)`\s*\|\s*([^|]*)\|)");
  std::vector<Entry> readme;
  std::string s = text.str();
  for (std::sregex_iterator it(s.begin(), s.end(), row), end; it != end; ++it) {
    std::string status = (*it)[3];
    readme.push_back({std::stoi((*it)[1]), (*it)[2], status.find("built") == 0});
  }
  auto table = tableEntries();
  ASSERT_EQ(readme.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(readme[i].code, table[i].code);
    EXPECT_EQ(readme[i].name, table[i].name);
    EXPECT_EQ(readme[i].built, table[i].built) << table[i].name;
  }
}

}  // namespace
