// Definition lists (entget) and the last entity (entlast).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/ads.h"
#include "host/dbcurves.h"
#include "tests/emulator/picking/picking_drawing.h"

namespace {

using picktest::Drawing;

const resbuf* group(const resbuf* chain, short code) {
  for (; chain; chain = chain->rbnext)
    if (chain->restype == code) return chain;
  return nullptr;
}

std::string text(const resbuf* chain, short code) {
  const resbuf* g = group(chain, code);
  return g && g->resval.rstring ? g->resval.rstring : "<none>";
}

AcGePoint3d point(const resbuf* chain, short code) {
  const resbuf* g = group(chain, code);
  return g ? AcGePoint3d(g->resval.rpoint[0], g->resval.rpoint[1], g->resval.rpoint[2])
           : AcGePoint3d(-999, -999, -999);
}

TEST(EntitiesApi, EntgetOfSolidReferenceAndLine) {
  Drawing d;
  AcDbObjectId box = d.addBox();
  d.addBoxToBlock("Part");
  AcDbObjectId ref = d.insert("Part", AcGeMatrix3d::translation(AcGeVector3d(4, 5, 6)));
  AcDbObjectId line = d.addToModelSpace(new AcDbLine({1, 2, 3}, {4, 5, 6}));

  struct Case {
    AcDbObjectId id;
    const char* type;
  };
  for (const Case& c : {Case{box, "3DSOLID"}, Case{ref, "INSERT"}, Case{line, "LINE"}}) {
    SCOPED_TRACE(c.type);
    ads_name name;
    d.name(c.id, name);
    resbuf* chain = ads_entget(name);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, -1) << "the name first";
    EXPECT_EQ(chain->resval.rlname[0], name[0]);
    EXPECT_EQ(chain->resval.rlname[1], name[1]);
    EXPECT_EQ(text(chain, 0), c.type);
    char handle[16];
    std::snprintf(handle, sizeof handle, "%X", static_cast<unsigned>(c.id.handle()));
    EXPECT_EQ(text(chain, 5), handle);
    EXPECT_EQ(text(chain, 8), "0");
    if (c.id == ref) {
      EXPECT_EQ(text(chain, 2), "Part");
      EXPECT_TRUE(point(chain, 10).isEqualTo({4, 5, 6}));
    }
    if (c.id == line) {
      EXPECT_TRUE(point(chain, 10).isEqualTo({1, 2, 3}));
      EXPECT_TRUE(point(chain, 11).isEqualTo({4, 5, 6}));
    }
    EXPECT_EQ(ads_relrb(chain), RTNORM);  // the strings go with it
  }

  ads_name last;
  ASSERT_EQ(ads_entlast(last), RTNORM);
  ads_name lineName;
  d.name(line, lineName);
  EXPECT_EQ(last[0], lineName[0]);

  // Unknown, made-up and erased names give no list.
  ads_name unknown = {lineName[0] + 100, lineName[1]};
  ads_name otherDrawing = {lineName[0], lineName[1] + 1};
  EXPECT_EQ(ads_entget(unknown), nullptr);
  EXPECT_EQ(ads_entget(otherDrawing), nullptr);
  d.session.database().eraseNow(line);
  EXPECT_EQ(ads_entget(lineName), nullptr);
  ASSERT_EQ(ads_entlast(last), RTNORM);
  ads_name refName;
  d.name(ref, refName);
  EXPECT_EQ(last[0], refName[0]) << "the last one not erased";
}

TEST(EntitiesApi, EntlastOfAnEmptyDrawing) {
  Drawing d;
  ads_name last = {0, 0};
  EXPECT_EQ(ads_entlast(last), RTERROR);
}

}  // namespace
