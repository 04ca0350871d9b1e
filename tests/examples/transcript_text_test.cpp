// How transcripts are put in one form and how their difference is shown.
#include "tests/support/transcript_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TranscriptText, RealsKeepTenSignificantDigits) {
  struct Case {
    const char* text;
    const char* normal;
  };
  const Case cases[] = {
      {"(3.0 0.0 -1.0)", "(3.0 0.0 -1.0)"},          // short: as written
      {"40.000", "40.000"},                          // rtos keeps its zeros
      {"2.1213203435596424", "2.121320344"},         // rounded
      {"(6.123233995736766e-17 1.0)", "(0.0 1.0)"},  // below the zero
      {"-1.2246467991473532e-16", "0.0"},            // never -0.0
      {"99.99999999999999", "100.0"},                // stays a real
      {"1.2345678901234e+20", "1.23456789e+20"},     // exponent kept
      {"<Entity name: 2a1> 1e5 12 v1.50000000000001",
       "<Entity name: 2a1> 1e5 12 v1.50000000000001"},
      {"line 12: x.5", "line 12: x.5"},  // no real in words
  };
  for (const Case& c : cases) EXPECT_EQ(nbtest::normaliseReals(c.text), c.normal) << c.text;
}

TEST(TranscriptText, DifferenceNamesTheLinesOfEachSide) {
  EXPECT_EQ(nbtest::lineDifference("a\nb\nc\n", "a\nb\nc\n"), "");
  EXPECT_EQ(nbtest::lineDifference("a\nb\nc\n", "a\nB\nc\n"), "-2: b\n+2: B\n");
  EXPECT_EQ(nbtest::lineDifference("a\nc\n", "a\nb\nc\n"), "+2: b\n");
  EXPECT_EQ(nbtest::lineDifference("a\nb\nc\n", "a\nc\n"), "-2: b\n");
  EXPECT_NE(nbtest::lineDifference("a\nb", "a\nb\n"), "");
}

}  // namespace
