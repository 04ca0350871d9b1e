// ResultList: building, handing to LISP and reading back a result chain.
#include <gtest/gtest.h>

#include "frame/result_list.h"
#include "host/ads.h"
#include "tests/support/host_session.h"

using nb::ResultList;

namespace {

int chainLength(const resbuf* rb) {
  int n = 0;
  for (; rb; rb = rb->rbnext) ++n;
  return n;
}

class ResultListTest : public testing::Test {
 protected:
  nbemu::Session session;
  ads_name name{0x2a1, 0x4e42};
};

TEST_F(ResultListTest, EntityNameAloneOrBracketedReachesLisp) {
  auto one = session.applications().callDirect([&] {
    ResultList list;
    ASSERT_EQ(list.addEntityName(name), 1);
    EXPECT_EQ(list.returnToLisp(), RTNORM);
  });
  auto items = one.listElements();
  ASSERT_TRUE(items && items->size() == 1);
  EXPECT_TRUE((*items)[0].isEname());
  EXPECT_EQ((*items)[0].ename()[0], 0x2a1);

  auto nested = session.applications().callDirect([&] {
    ResultList list;
    list.addListBegin();
    list.addEntityName(name);
    list.addListEnd();
    list.returnToLisp();
  });
  items = nested.listElements();
  ASSERT_TRUE(items && items->size() == 1);
  auto inner = (*items)[0].listElements();
  ASSERT_TRUE(inner && inner->size() == 1);
  EXPECT_TRUE((*inner)[0].isEname());
}

TEST_F(ResultListTest, AppendChainMovesTailButNotLast) {
  ResultList list;
  list.addListBegin();
  list.addEntityName(name);
  resbuf* second = list.last();
  list.appendChain(ads_buildlist(RTSHORT, 1, RTSHORT, 2, RTSHORT, 3, 0));
  EXPECT_EQ(chainLength(list.head()), 5);
  EXPECT_EQ(list.tail()->resval.rint, 3);
  EXPECT_EQ(list.tail()->rbnext, nullptr);
  EXPECT_EQ(list.last(), second);

  ResultList empty;
  empty.appendChain(ads_buildlist(RTSHORT, 7, 0));
  EXPECT_EQ(empty.head(), empty.tail());
}

TEST_F(ResultListTest, CursorStaysOnTheLastNode) {
  ResultList list;
  list.appendChain(ads_buildlist(RTSHORT, 1, RTSHORT, 2, RTSHORT, 3, 0));
  resbuf* first = list.rewind();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(list.next()->resval.rint, 1);
  EXPECT_EQ(list.next()->resval.rint, 2);
  EXPECT_EQ(list.next()->resval.rint, 3);
  EXPECT_EQ(list.next()->resval.rint, 3);
  // The same object read through its cursor interface elsewhere.
  nb::ListCursor& cursor = list;
  EXPECT_EQ(cursor.rewind(), first);
}

TEST_F(ResultListTest, FailedNodeLeavesTheChainIntactAndSaysSo) {
  ResultList list;
  list.addListBegin();
  list.addEntityName(name);
  session.faults().fail("ads_newrb", 1);
  EXPECT_EQ(list.addListEnd(), 0);
  EXPECT_EQ(list.last(), nullptr);
  EXPECT_EQ(chainLength(list.head()), 2);
  EXPECT_EQ(list.tail()->restype, RTENAME);
  EXPECT_EQ(session.transcript().text(), "\nARX: Out of memory.");
  EXPECT_EQ(list.addListEnd(), 1);  // the next one works again
}

TEST_F(ResultListTest, EmptyListGivesNil) {
  auto v = session.applications().callDirect([] {
    ResultList list;
    EXPECT_EQ(list.rewind(), nullptr);
    list.returnToLisp();
  });
  EXPECT_TRUE(v.isNil());
}

}  // namespace
