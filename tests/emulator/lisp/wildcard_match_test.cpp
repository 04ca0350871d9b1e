// wcmatch: the host's wildcard patterns, one row per rule of the syntax.
#include <gtest/gtest.h>

#include <string>

#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/printer.h"

namespace {

struct Case {
  const char* text;
  const char* pattern;
  bool matches;
};

const Case kCases[] = {
    {"Name", "Name", true},
    {"Name", "name", false},  // case matters
    {"Name", "N*", true},
    {"Name", "*e", true},
    {"", "*", true},
    {"Name", "N?me", true},
    {"Nme", "N?me", false},
    {"A1", "@#", true},
    {"AB", "@#", false},
    {"a-b", "a.b", true},
    {"a1b", "a.b", false},
    {"Cat", "[ABC]at", true},
    {"cat", "[ABC]at", false},
    {"Dat", "[~ABC]at", true},
    {"Bat", "[~ABC]at", false},
    {"m5", "[a-z][0-9]", true},
    {"M5", "[a-z][0-9]", false},
    {"]x", "[]]x", true},
    {"Layer1", "~Layer*", false},
    {"Wall", "~Layer*", true},
    {"B", "A,B,C", true},
    {"D", "A,B,C", false},
    {"a,b", "a`,b", true},
    {"a*b", "a`*b", true},
    {"axb", "a`*b", false},
    {"#1", "`##", true},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},  // no blow-up
    {"ab[", "ab[", true},  // an open bracket with no close is itself
};

class Wildcards : public testing::TestWithParam<Case> {};

TEST_P(Wildcards, MatchAsTheHost) {
  const Case& c = GetParam();
  nbemu::lisp::Interpreter interp;
  interp.setVariable("S", nbemu::lisp::makeString(c.text));
  interp.setVariable("P", nbemu::lisp::makeString(c.pattern));
  auto result = interp.evalText("(wcmatch s p)", "test");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(nbemu::lisp::prin1(result.value), c.matches ? "T" : "nil")
      << c.text << " " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, Wildcards, testing::ValuesIn(kCases));

TEST(WildcardArguments, AreStrings) {
  nbemu::lisp::Interpreter interp;
  std::string out;
  interp.setOutput([&out](const std::string& s) { out += s; });
  EXPECT_FALSE(interp.evalText("(wcmatch 1 \"*\")", "test").ok);
  EXPECT_NE(out.find("bad argument type: stringp: 1"), std::string::npos) << out;
}

}  // namespace
