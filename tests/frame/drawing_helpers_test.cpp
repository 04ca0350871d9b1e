// appendToModelSpace and eraseEntity.
#include <gtest/gtest.h>

#include "frame/drawing_helpers.h"
#include "host/dbcurves.h"
#include "tests/support/drawings.h"

namespace {

class DrawingHelpersTest : public testing::Test {
 protected:
  nbtest::HostSession host{nbtest::Build::kR14, /*load=*/false};
  nbemu::Database& db = host.session().database();
};

TEST_F(DrawingHelpersTest, AppendedEntitiesJoinModelSpaceClosed) {
  AcDbObjectId id;
  host.session().applications().callDirect([&] {
    EXPECT_EQ(nb::appendToModelSpace(id, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0))),
              0);
  });
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(nbtest::modelSpace(host), std::vector<AcDbObjectId>{id});
  EXPECT_EQ(nbtest::typeName(host, id), "LINE");
  EXPECT_TRUE(db.openObjects().empty());
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(DrawingHelpersTest, ARefusedAppendKeepsTheIdAndLeavesNothingBehind) {
  AcDbObjectId id;
  host.session().faults().fail("appendAcDbEntity", 1);
  host.session().applications().callDirect([&] {
    nb::appendToModelSpace(id, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  });
  EXPECT_TRUE(id.isNull());
  EXPECT_TRUE(nbtest::modelSpace(host).empty());
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(DrawingHelpersTest, EraseNeedsAWriteOpen) {
  AcDbObjectId id;
  nb::appendToModelSpace(id, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbEntity* reader = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(reader, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(nb::eraseEntity(id), 0);
  EXPECT_EQ(host.printed(), "\nARX: Can't open entity for Write.");
  reader->close();
  EXPECT_EQ(nb::eraseEntity(id), 1);
  EXPECT_TRUE(db.peek(id)->isErased());
  EXPECT_TRUE(nbtest::modelSpace(host).empty());
}

TEST_F(DrawingHelpersTest, PointsIntoTheHostsForm) {
  ads_point p, q;
  nb::toAdsPoint(p, AcGePoint3d(1, -2, 3.5));
  nb::copyAdsPoint(q, p);
  EXPECT_EQ(q[0], 1);
  EXPECT_EQ(q[1], -2);
  EXPECT_EQ(q[2], 3.5);
  nb::toAdsPoint(p, AcGeVector3d(0, 0, -1));
  EXPECT_EQ(p[2], -1);
}

}  // namespace
