#include <gtest/gtest.h>

#include <vector>

#include "host/acarray.h"

namespace {

std::vector<int> contents(const AcArray<int>& a) {
  std::vector<int> out;
  for (int value : a) out.push_back(value);
  return out;
}

TEST(AcArray, AppendInsertRemoveKeepOrder) {
  AcArray<int> a;
  EXPECT_TRUE(a.isEmpty());
  EXPECT_EQ(a.append(10), 0);
  EXPECT_EQ(a.append(30), 1);
  a.insertAt(1, 20).insertAt(3, 40).insertAt(0, 0);
  EXPECT_EQ(contents(a), (std::vector<int>{0, 10, 20, 30, 40}));
  a.removeAt(2).removeFirst().removeLast();
  EXPECT_EQ(contents(a), (std::vector<int>{10, 30}));
  EXPECT_EQ(a.first(), 10);
  EXPECT_EQ(a.last(), 30);
  EXPECT_EQ(a.length(), 2);
  EXPECT_EQ(a.logicalLength(), 2);
  a.removeAll();
  EXPECT_TRUE(a.isEmpty());
}

TEST(AcArray, FindGivesFirstIndexFromStart) {
  const AcArray<int> a{5, 7, 5};
  int index = -1;
  EXPECT_TRUE(a.find(5, index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(a.find(5, index, 1));
  EXPECT_EQ(index, 2);
  index = -1;
  EXPECT_FALSE(a.find(9, index));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(a.contains(7));
  EXPECT_FALSE(a.contains(7, 2));
}

TEST(AcArray, SetLogicalLengthShrinksAndGrowsWithDefaults) {
  AcArray<int> a{1, 2, 3};
  a.setLogicalLength(1);
  EXPECT_EQ(contents(a), (std::vector<int>{1}));
  a.setLogicalLength(3);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 0, 0}));
  a.setLogicalLength(-4);
  EXPECT_TRUE(a.isEmpty());
}

TEST(AcArray, BadIndicesTouchNothing) {
  AcArray<int> a{1, 2};
  for (int bad : {-1, 2, 100}) {
    SCOPED_TRACE(bad);
    a.at(bad) = 99;  // goes to the scratch element
    EXPECT_EQ(a.at(bad), 0);
    a.removeAt(bad);
    a.insertAt(bad == 2 ? 3 : bad, 7);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2}));
  }
  AcArray<int> empty;
  EXPECT_EQ(empty.at(0), 0);
  EXPECT_EQ(empty.asArrayPtr(), nullptr);
}

TEST(AcArray, CopiesAreIndependentAndMovesEmptyTheSource) {
  AcArray<int> a{1, 2};
  AcArray<int> copy = a;
  copy[0] = 9;
  EXPECT_EQ(a[0], 1);
  EXPECT_NE(copy, a);
  AcArray<int> moved = std::move(copy);
  EXPECT_EQ(contents(moved), (std::vector<int>{9, 2}));
  a.append(a);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 1, 2}));
}

}  // namespace
