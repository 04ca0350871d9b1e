// ads_newrb, ads_buildlist and ads_relrb. Leaks and double frees show under
// the sanitizers.
#include <gtest/gtest.h>

#include "host/ads.h"
#include "tests/support/host_session.h"

namespace {

std::vector<int> types(const resbuf* rb) {
  std::vector<int> t;
  for (; rb; rb = rb->rbnext) t.push_back(rb->restype);
  return t;
}

class ResbufTest : public testing::Test {
 protected:
  nbemu::Session session;
};

TEST_F(ResbufTest, BuildlistMakesEveryItemType) {
  ads_point p{1, 2, 3};
  ads_name n{1, 2};
  resbuf* rb = ads_buildlist(RTLB, RTREAL, 1.5, RTPOINT, p, RT3DPOINT, p, RTSHORT, -7, RTLONG,
                             70000, RTSTR, "txt", RTENAME, n, RTT, RTNIL, RTLE, 0);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(types(rb), (std::vector<int>{RTLB, RTREAL, RTPOINT, RT3DPOINT, RTSHORT, RTLONG, RTSTR,
                                         RTENAME, RTT, RTNIL, RTLE}));
  const resbuf* s = rb->rbnext->rbnext->rbnext->rbnext->rbnext->rbnext;
  EXPECT_STREQ(s->resval.rstring, "txt");
  EXPECT_EQ(rb->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rlong, 70000);
  ads_relrb(rb);
}

TEST_F(ResbufTest, ResbufItemLinksTheGivenChainInPlace) {
  resbuf* inner = ads_buildlist(RTSHORT, 1, RTSHORT, 2, 0);
  resbuf* rb = ads_buildlist(RTLB, RTRESBUF, inner, RTLE, 0);
  EXPECT_EQ(rb->rbnext, inner) << "linked, not copied";
  EXPECT_EQ(types(rb), (std::vector<int>{RTLB, RTSHORT, RTSHORT, RTLE}));
  ads_relrb(rb);  // frees inner too
}

TEST_F(ResbufTest, AFailedBuildTakesNothingFromTheCaller) {
  resbuf* mine = ads_buildlist(RTSTR, "keep", 0);
  EXPECT_EQ(ads_buildlist(RTSHORT, 1, RTRESBUF, mine, 4242 /*no such type*/, 0), nullptr);
  EXPECT_EQ(mine->rbnext, nullptr);
  EXPECT_STREQ(mine->resval.rstring, "keep");
  ads_relrb(mine);

  session.faults().fail("ads_buildlist", 1);
  EXPECT_EQ(ads_buildlist(RTSHORT, 1, 0), nullptr);
}

TEST_F(ResbufTest, NewrbFailsWhenTold) {
  resbuf* rb = ads_newrb(RTSTR);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->resval.rstring, nullptr);
  ads_relrb(rb);
  session.faults().fail("ads_newrb", 1);
  EXPECT_EQ(ads_newrb(RTREAL), nullptr);
  EXPECT_EQ(ads_relrb(nullptr), RTNORM);
}

}  // namespace
