// External calls as the host makes them: the value a call sets, loading
// failures, and the checks run after every call.
#include <gtest/gtest.h>

#include "host/ads.h"
#include "tests/support/host_session.h"

namespace {

namespace lisp = nbemu::lisp;

class CallValueTest : public testing::Test {
 protected:
  nbemu::Session session;
  std::string valueOf(const std::function<void()>& body) {
    return lisp::prin1(session.applications().callDirect(body));
  }
};

TEST_F(CallValueTest, TheLastReturnCallCountsAndNoneGivesNil) {
  EXPECT_EQ(valueOf([] {}), "nil");
  EXPECT_EQ(valueOf([] {
              ads_retreal(2.5);
              ads_rett();
            }),
            "T");
  EXPECT_EQ(valueOf([] {
              ads_rett();
              ads_retnil();
            }),
            "nil");
  EXPECT_EQ(valueOf([] { ads_retint(7); }), "7");
  EXPECT_EQ(valueOf([] { ads_retstr("a\"b"); }), "\"a\\\"b\"");
  ads_point p{1, 2, 3};
  EXPECT_EQ(valueOf([&] { ads_retpoint(p); }), "(1.0 2.0 3.0)");
}

TEST_F(CallValueTest, ChainsAreCopiedAsLispLists) {
  ads_point p{0.5, 0, -1};
  std::string v = valueOf([&] {
    resbuf* list =
        ads_buildlist(RT3DPOINT, p, RTLB, RTSHORT, 1, RTDOTE, RTSTR, "x", RTLE, RTREAL, 1e-17, 0);
    ads_retlist(list);
    ads_relrb(list);  // the host has its own copy
  });
  EXPECT_EQ(v, "((0.5 0.0 -1.0) (1 . \"x\") 1.0e-17)");
  EXPECT_EQ(valueOf([] { ads_retlist(nullptr); }), "nil");
  EXPECT_EQ(valueOf([&] {
              resbuf* rb = ads_buildlist(RTLB, RTSHORT, 1, RTSHORT, 2, RTLE, 0);
              ads_retval(rb);
              ads_relrb(rb);
            }),
            "(1 2)");
}

TEST_F(CallValueTest, ReturnCallsOutsideACallAreRefused) {
  EXPECT_EQ(ads_rett(), RTERROR);
  EXPECT_EQ(ads_getfuncode(), RTERROR);
  EXPECT_EQ(ads_getargs(), nullptr);
  EXPECT_EQ(ads_defun("f", 0), RTERROR) << "no application is being started";
}

TEST_F(CallValueTest, ArgumentsArriveAsTheHostConvertsThem) {
  std::vector<lisp::Value> args = {lisp::nil(), lisp::makeInt(5), lisp::makeInt(40000),
                                   lisp::makeReal(2.5)};
  std::vector<int> types;
  session.applications().callDirect(
      [&] {
        resbuf* rb = ads_getargs();
        for (resbuf* n = rb; n; n = n->rbnext) types.push_back(n->restype);
        ads_relrb(rb);
      },
      args);
  EXPECT_EQ(types, (std::vector<int>{RTNIL, RTSHORT, RTLONG, RTREAL}));
}

TEST_F(CallValueTest, AfterCallChecksReportBreaches) {
  bool broken = true;
  session.applications().addAfterCallCheck(
      [&] { return broken ? std::string("an entity is still open") : std::string(); });
  valueOf([] {});
  EXPECT_NE(session.transcript().text().find(
                "host check failed after (direct call): an entity is still open"),
            std::string::npos);
  EXPECT_EQ(session.failures(), 1);
  broken = false;
  valueOf([] {});
  EXPECT_EQ(session.failures(), 1);
}

TEST(LoadingTest, WhatIsNoModuleIsRefusedWithAMessage) {
  nbemu::Session session;
  EXPECT_EQ(session.applications().load("/no/such/module.so"), nullptr);
  EXPECT_NE(session.transcript().text().find("can't load application /no/such/module.so"),
            std::string::npos);
  // A shared library without the entry point.
  EXPECT_EQ(session.applications().load("libm.so.6"), nullptr);
  EXPECT_NE(session.transcript().text().find("is no application"), std::string::npos);
  EXPECT_TRUE(session.applications().loaded().empty());
}

}  // namespace
