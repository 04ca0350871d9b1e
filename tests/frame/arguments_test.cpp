// argToReal and the way functions read an entity from their first argument.
#include <gtest/gtest.h>

#include "frame/arguments.h"
#include "host/ads.h"
#include "tests/support/host_session.h"

namespace {

struct NodeDeleter {
  void operator()(resbuf* rb) const { ads_relrb(rb); }
};
using Chain = std::unique_ptr<resbuf, NodeDeleter>;

class ArgumentsTest : public testing::Test {
 protected:
  nbemu::Session session;
};

TEST_F(ArgumentsTest, ArgToRealConvertsEachNumberType) {
  Chain shortNode(ads_buildlist(RTSHORT, -3, 0));
  Chain longNode(ads_buildlist(RTLONG, 100, 0));
  Chain realNode(ads_buildlist(RTREAL, 2.5, 0));
  Chain angleNode(ads_buildlist(RTANG, 0.25, 0));
  Chain text(ads_buildlist(RTSTR, "2.5", 0));
  EXPECT_EQ(nb::argToReal(shortNode.get()), -3.0);
  EXPECT_EQ(nb::argToReal(longNode.get()), 100.0);
  EXPECT_EQ(nb::argToReal(realNode.get()), 2.5);
  EXPECT_EQ(nb::argToReal(angleNode.get()), 0.25);
  EXPECT_EQ(nb::argToReal(text.get()), 0.0) << "no number: 0.0";
  EXPECT_EQ(nb::argToReal(nullptr), 0.0);
}

TEST_F(ArgumentsTest, EntityArgumentConvention) {
  AcDbObjectId id = session.database().newObjectId();
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  ads_point p{1, 2, 3};

  using nb::EntityArgument;
  struct Case {
    const char* what;
    Chain args;
    EntityArgument kind;
  };
  Case cases[] = {
      {"no argument", Chain(nullptr), EntityArgument::kPick},
      {"nil", Chain(ads_buildlist(RTNIL, 0)), EntityArgument::kPick},
      {"a name", Chain(ads_buildlist(RTENAME, name, 0)), EntityArgument::kEntity},
      {"(name point)", Chain(ads_buildlist(RTLB, RTENAME, name, RT3DPOINT, p, RTLE, 0)),
       EntityArgument::kEntity},
      {"(point name)", Chain(ads_buildlist(RTLB, RT3DPOINT, p, RTENAME, name, RTLE, 0)),
       EntityArgument::kInvalid},
      {"a string", Chain(ads_buildlist(RTSTR, "x", 0)), EntityArgument::kInvalid},
      {"a lone list begin", Chain(ads_buildlist(RTLB, 0)), EntityArgument::kInvalid},
  };
  for (const Case& c : cases) {
    auto r = nb::readEntityArgument(c.args.get());
    EXPECT_EQ(r.kind, c.kind) << c.what;
    if (c.kind == EntityArgument::kEntity) {
      EXPECT_EQ(r.id, id) << c.what;
      ASSERT_NE(r.nameNode, nullptr);
      EXPECT_EQ(r.nameNode->restype, RTENAME);
    }
  }
}

TEST_F(ArgumentsTest, UnknownEntityNameGivesTheNullId) {
  ads_name made_up{12345, 99};
  Chain args(ads_buildlist(RTENAME, made_up, 0));
  auto r = nb::readEntityArgument(args.get());
  EXPECT_EQ(r.kind, nb::EntityArgument::kEntity);
  EXPECT_TRUE(r.id.isNull());
}

}  // namespace
