// Object ids and entity names, both ways.
#include <gtest/gtest.h>

#include "tests/support/host_session.h"

namespace {

TEST(ObjectIdsTest, NamesAndIdsRoundTrip) {
  nbemu::Session session;
  AcDbObjectId a = session.database().newObjectId();
  AcDbObjectId b = session.database().newObjectId();
  ASSERT_NE(a, b);
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, b), Acad::eOk);
  AcDbObjectId back;
  ASSERT_EQ(acdbGetObjectId(back, name), Acad::eOk);
  EXPECT_EQ(back, b);

  // Printed as the host prints entity names.
  auto v = nbemu::lisp::makeEname(name[0], name[1]);
  EXPECT_EQ(nbemu::lisp::prin1(v).rfind("<Entity name: ", 0), 0u);
}

TEST(ObjectIdsTest, UnknownNamesAndIdsAreRefused) {
  nbemu::Session session;
  AcDbObjectId a = session.database().newObjectId();
  ads_name name;
  acdbGetAdsName(name, a);

  ads_name forged{name[0], name[1] + 1};  // another drawing's tag
  ads_name unknown{name[0] + 100, name[1]};
  for (auto* n : {&forged, &unknown}) {
    AcDbObjectId id = a;
    EXPECT_NE(acdbGetObjectId(id, *n), Acad::eOk);
    EXPECT_TRUE(id.isNull());
  }
  ads_name out{7, 7};
  EXPECT_EQ(acdbGetAdsName(out, AcDbObjectId::kNull), Acad::eNullObjectId);
  EXPECT_EQ(acdbGetAdsName(out, AcDbObjectId(999999)), Acad::eUnknownHandle);
}

TEST(ObjectIdsTest, WholeEntityPathIsNullIdTypeZeroIndexZero) {
  EXPECT_EQ(kNullSubent.objectIds().length(), 1);
  EXPECT_TRUE(kNullSubent.objectIds()[0].isNull());
  EXPECT_EQ(kNullSubent.subentId().type(), AcDb::kNullSubentType);
  EXPECT_EQ(kNullSubent.subentId().index(), 0);
  AcDbFullSubentPath face(AcDbObjectId(5), AcDb::kFaceSubentType, 1);
  EXPECT_NE(face, kNullSubent);
  EXPECT_EQ(face, AcDbFullSubentPath(AcDbObjectId(5), AcDbSubentId(AcDb::kFaceSubentType, 1)));
}

}  // namespace
