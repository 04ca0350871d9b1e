// nb_ads_xpolar, nb_ads_ypolar and nb_ads_dr called from LISP, in both builds.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/host_session.h"

using nbtest::Build;
using nbtest::HostSession;

namespace {

class CalculationTest : public testing::TestWithParam<Build> {};

struct ValueCase {
  const char* expr;
  const char* expected;  // prin1 of the value
};

TEST_P(CalculationTest, ValuesAsLispPrintsThem) {
  const ValueCase cases[] = {
      {"(nb_ads_ypolar 1 0 (/ pi 2))", "1.0"},
      {"(nb_ads_xpolar 2 3 0)", "2.0"},
      {"(nb_ads_ypolar 2 3 0)", "3.0"},
      {"(nb_ads_xpolar 1.5 0 pi)", "-1.5"},
      {"(nb_ads_xpolar 100000 0 0)", "100000.0"},  // a long integer
      {"(nb_ads_dr (list 3.0 0.0 4.0))", "(0.6 0.0 0.8)"},
      {"(nb_ads_dr (list 0 2 0))", "(0.0 1.0 0.0)"},
      {"(nb_ads_dr '(0 -70000 0))", "(0.0 -1.0 0.0)"},
      // no arguments, a 2D point, a number, a string: no value
      {"(nb_ads_xpolar)", "nil"},
      {"(nb_ads_ypolar)", "nil"},
      {"(nb_ads_dr)", "nil"},
      {"(nb_ads_dr (list 3.0 4.0))", "nil"},
      {"(nb_ads_dr 5)", "nil"},
      {"(nb_ads_dr \"3,0,4\")", "nil"},
      // too few numbers to read: nil rather than reading past the list
      {"(nb_ads_dr (list 3 4))", "nil"},
      {"(nb_ads_xpolar 1 2)", "nil"},
      {"(nb_ads_ypolar 1 \"a\" 0)", "nil"},
  };
  HostSession host(GetParam());
  for (const ValueCase& c : cases) EXPECT_EQ(host.prin1(c.expr), c.expected) << c.expr;
  EXPECT_EQ(host.printed(), "") << "the calculation functions print nothing";
}

TEST_P(CalculationTest, RotationIsWithinRoundingOfExact) {
  HostSession host(GetParam());
  auto x = host.eval("(nb_ads_xpolar 1 0 (/ pi 2))");
  ASSERT_TRUE(x.isReal());
  EXPECT_NEAR(x.asReal(), 0.0, 1e-12);
  auto y = host.eval("(nb_ads_ypolar 3 4 0.5)");
  ASSERT_TRUE(y.isReal());
  EXPECT_DOUBLE_EQ(y.asReal(), 3 * std::sin(0.5) + 4 * std::cos(0.5));
}

TEST_P(CalculationTest, ZeroVectorGivesNaNs) {
  HostSession host(GetParam());
  auto v = host.eval("(nb_ads_dr (list 0.0 0.0 0.0))");
  auto items = v.listElements();
  ASSERT_TRUE(items && items->size() == 3);
  for (const auto& c : *items) EXPECT_TRUE(std::isnan(c.asReal()));
}

TEST_P(CalculationTest, NodeCreationFailingGivesNilWithAMessage) {
  HostSession host(GetParam());
  host.session().faults().fail("ads_newrb", 1);
  EXPECT_EQ(host.prin1("(nb_ads_dr (list 3.0 0.0 4.0))"), "nil");
  EXPECT_EQ(host.printed(), "\nARX: Out of memory.");
  host.clearPrinted();
  EXPECT_EQ(host.prin1("(nb_ads_dr (list 3.0 0.0 4.0))"), "(0.6 0.0 0.8)");
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, CalculationTest, nbtest::bothBuilds(),
                         nbtest::BuildParamName());

}  // namespace
