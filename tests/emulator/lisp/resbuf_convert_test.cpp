// LISP values to result-buffer chains and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/lisp/printer.h"
#include "emulator/lisp/reader.h"
#include "emulator/lisp/resbuf_convert.h"

namespace nbemu::lisp::test {
namespace {

Value parse(const char* text) {
  Reader reader(text, /*source=*/-1);
  Value v;
  reader.next(v);
  return v;
}

std::vector<short> typesOf(const resbuf* chain) {
  std::vector<short> types;
  for (; chain != nullptr; chain = chain->rbnext) types.push_back(chain->restype);
  return types;
}

// A chain of bare nodes for the reading direction; integers as RTSHORT
// values, RTSTR strings malloc'ed so freeChain can release them.
struct Node {
  short type;
  int value = 0;
  const char* text = nullptr;
};

resbuf* chainOf(const std::vector<Node>& nodes) {
  resbuf* head = nullptr;
  resbuf** link = &head;
  for (const Node& n : nodes) {
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    rb->restype = n.type;
    if (n.type == RTSHORT) rb->resval.rint = static_cast<short>(n.value);
    if (n.type == RTREAL) rb->resval.rreal = n.value;
    if (n.type == RTSTR && n.text != nullptr) {
      rb->resval.rstring = static_cast<char*>(std::malloc(std::strlen(n.text) + 1));
      std::strcpy(rb->resval.rstring, n.text);
    }
    *link = rb;
    link = &rb->rbnext;
  }
  return head;
}

TEST(LispResbuf, ArgumentNodeTypes) {
  struct Case {
    Value arg;
    std::vector<short> types;
  };
  const Value ename = makeEname(0x7ef01a2, 17);
  const std::vector<Case> cases = {
      {nil(), {RTNIL}},
      {t(), {RTT}},
      {makeInt(5), {RTSHORT}},
      {makeInt(-32768), {RTSHORT}},
      {makeInt(40000), {RTLONG}},
      {makeReal(2.5), {RTREAL}},
      {makeString("s"), {RTSTR}},
      {makeSymbol("abc"), {RTSTR}},
      {ename, {RTENAME}},
      {parse("(1.0 2.0)"), {RTPOINT}},
      {parse("(1.0 2.0 3.0)"), {RT3DPOINT}},
      {parse("(0 2 0)"), {RTLB, RTSHORT, RTSHORT, RTSHORT, RTLE}},
      {parse("(1.0 2)"), {RTLB, RTREAL, RTSHORT, RTLE}},
      {parse("(1.0 2.0 3.0 4.0)"), {RTLB, RTREAL, RTREAL, RTREAL, RTREAL, RTLE}},
      {parse("((1 . 2))"), {RTLB, RTLB, RTSHORT, RTDOTE, RTSHORT, RTLE, RTLE}},
      {parse("(1 2 . 3)"), {RTLB, RTSHORT, RTSHORT, RTDOTE, RTSHORT, RTLE}},
      {makeList({ename, parse("(1.0 2.0 3.0)")}), {RTLB, RTENAME, RT3DPOINT, RTLE}},
  };
  for (const Case& c : cases) {
    resbuf* chain = argsToChain({c.arg});
    EXPECT_EQ(typesOf(chain), c.types) << prin1(c.arg);
    // Back again: the same value (points are lists of reals).
    EXPECT_EQ(prin1(nodeToValue(chain)),
              prin1(c.arg.isSymbol() && !c.arg.isT() ? makeString(c.arg.symbolName()) : c.arg));
    freeChain(chain);
  }
}

TEST(LispResbuf, ArgumentNodeValues) {
  const Value point = parse("(1.5 -2.0 3.25)");
  resbuf* chain =
      argsToChain({makeInt(40000), makeString("abc"), makeEname(7, 9), point, parse("(4.0 5.0)")});
  ASSERT_EQ(typesOf(chain), (std::vector<short>{RTLONG, RTSTR, RTENAME, RT3DPOINT, RTPOINT}));
  const resbuf* n = chain;
  EXPECT_EQ(n->resval.rlong, 40000);
  n = n->rbnext;
  EXPECT_STREQ(n->resval.rstring, "abc");
  n = n->rbnext;
  EXPECT_EQ(n->resval.rlname[0], 7);
  EXPECT_EQ(n->resval.rlname[1], 9);
  n = n->rbnext;
  EXPECT_EQ(n->resval.rpoint[0], 1.5);
  EXPECT_EQ(n->resval.rpoint[1], -2.0);
  EXPECT_EQ(n->resval.rpoint[2], 3.25);
  n = n->rbnext;
  EXPECT_EQ(n->resval.rpoint[2], 0.0);
  // Every argument's items, in order, read back as the argument list.
  EXPECT_EQ(prin1(chainToList(chain)),
            "(40000 \"abc\" <Entity name: 7> (1.5 -2.0 3.25) (4.0 5.0))");
  freeChain(chain);

  EXPECT_EQ(argsToChain({}), nullptr);
  resbuf* one = valueToChain(parse("(1 (2.0 3.0) \"x\")"));
  EXPECT_EQ(typesOf(one), (std::vector<short>{RTLB, RTSHORT, RTPOINT, RTSTR, RTLE}));
  freeChain(one);
}

TEST(LispResbuf, DeeplyNestedValuesConvertWithoutRecursion) {
  Value deep;
  for (int i = 0; i < 100000; ++i) deep = makeList({deep});
  resbuf* chain = valueToChain(deep);
  EXPECT_EQ(typesOf(chain).size(), 2u * 100000u + 1u);
  const Value back = nodeToValue(chain);
  EXPECT_TRUE(back.isCons());
  freeChain(chain);
}

TEST(LispResbuf, ChainsToLists) {
  struct Case {
    const char* name;
    std::vector<Node> nodes;
    const char* list;
  };
  const std::vector<Case> cases = {
      {"nested",
       {{RTSHORT, 1}, {RTLB}, {RTSHORT, 2}, {RTLB}, {RTSTR, 0, "x"}, {RTLE}, {RTLE}},
       "(1 (2 (\"x\")))"},
      {"dotted pair inside",
       {{RTLB}, {RTSHORT, 0}, {RTDOTE}, {RTSTR, 0, "3DSOLID"}, {RTLE}},
       "((0 . \"3DSOLID\"))"},
      {"dotted at top", {{RTSHORT, 1}, {RTDOTE}, {RTSHORT, 2}}, "(1 . 2)"},
      {"t, nil, real", {{RTT}, {RTNIL}, {RTREAL, 2}}, "(T nil 2.0)"},
      {"none and void skipped", {{RTNONE}, {RTSHORT, 1}, {RTVOID}}, "(1)"},
      {"null string", {{RTSTR}}, "(\"\")"},
      {"unbalanced end stops", {{RTSHORT, 1}, {RTLE}, {RTSHORT, 2}}, "(1)"},
      {"missing ends close", {{RTLB}, {RTSHORT, 1}, {RTLB}, {RTSHORT, 2}}, "((1 (2)))"},
      {"empty list", {{RTLB}, {RTLE}}, "(nil)"},
  };
  for (const Case& c : cases) {
    resbuf* chain = chainOf(c.nodes);
    EXPECT_EQ(prin1(chainToList(chain)), c.list) << c.name;
    freeChain(chain);
  }
  EXPECT_TRUE(chainToList(nullptr).isNil());
}

TEST(LispResbuf, OneNodeToAValue) {
  resbuf* chain =
      chainOf({{RTLB}, {RTSHORT, 1}, {RTLB}, {RTSHORT, 2}, {RTLE}, {RTLE}, {RTSHORT, 3}});
  EXPECT_EQ(prin1(nodeToValue(chain)), "(1 (2))");  // stops at its own RTLE
  EXPECT_EQ(prin1(nodeToValue(chain->rbnext)), "1");
  freeChain(chain);

  resbuf* other = chainOf({{RTVOID}, {RTNONE}});
  EXPECT_EQ(prin1(nodeToValue(other)), "");  // the null symbol
  EXPECT_TRUE(nodeToValue(other->rbnext).isNil());
  EXPECT_TRUE(nodeToValue(nullptr).isNil());
  freeChain(other);
}

}  // namespace
}  // namespace nbemu::lisp::test
