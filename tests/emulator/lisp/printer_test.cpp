#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "emulator/lisp/printer.h"

namespace nbemu::lisp::test {
namespace {

TEST(LispPrinter, RealsInTheirShortestExactForm) {
  struct Case {
    double value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {3.0, "3.0"},
      {0.6, "0.6"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {6.123233995736766e-17, "6.123233995736766e-17"},
      {1.0e20, "1.0e+20"},
      {1.5e-7, "1.5e-07"},
      {100000.0, "100000.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1.0e+16"},
      {0.001, "0.001"},
      {1.5e-5, "0.000015"},
      {123.456, "123.456"},
      {-1234567.5, "-1234567.5"},
      {-0.0, "-0.0"},
      {std::numeric_limits<double>::infinity(), "1.#INF"},
      {-std::numeric_limits<double>::infinity(), "-1.#INF"},
      {-std::numeric_limits<double>::quiet_NaN(), "-1.#IND"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatReal(c.value), c.text);
    EXPECT_EQ(prin1(makeReal(c.value)), c.text);
  }
}

TEST(LispPrinter, Atoms) {
  EXPECT_EQ(prin1(nil()), "nil");
  EXPECT_EQ(prin1(t()), "T");
  EXPECT_EQ(prin1(makeSymbol("abc")), "ABC");
  EXPECT_EQ(prin1(makeSymbol("")), "");
  EXPECT_EQ(prin1(makeInt(-7)), "-7");
  EXPECT_EQ(prin1(makeEname(0x7ef01a2, 0)), "<Entity name: 7ef01a2>");
  EXPECT_EQ(prin1(makeEname(-1, 0)), "<Entity name: ffffffff>");
  EXPECT_EQ(prin1(makeString("a\"b\\c\nd\te")), "\"a\\\"b\\\\c\\nd\\te\"");
  EXPECT_EQ(princ(makeString("a\"b\\c\nd")), "a\"b\\c\nd");
}

TEST(LispPrinter, Lists) {
  EXPECT_EQ(prin1(cons(makeInt(0), makeString("3DSOLID"))), "(0 . \"3DSOLID\")");
  EXPECT_EQ(prin1(makeList({makeInt(1), makeList({makeReal(2.0), nil()}), makeString("s")})),
            "(1 (2.0 nil) \"s\")");
  EXPECT_EQ(princ(makeList({makeString("s"), makeInt(1)})), "(s 1)");
  EXPECT_EQ(prin1(cons(makeInt(1), cons(makeInt(2), makeInt(3)))), "(1 2 . 3)");
}

}  // namespace
}  // namespace nbemu::lisp::test
