// Block references: marker queries down an insert stack, explode and
// extents through the block transform, nested two deep.
#include <cmath>

#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

// PART holds a box (0,0,0)-(1,2,3); ASM holds a reference to PART turned a
// quarter about Z and moved by (100,0,0); model space holds a reference to
// ASM moved by (0,50,0).
class BlockReferenceTest : public ModelerTest {
 protected:
  void SetUp() override {
    nbemu::Database& db = session_.database();
    AcDbBlockTableRecord* part = db.createBlock("PART");
    AcDbBlockTableRecord* assembly = db.createBlock("ASM");
    ASSERT_TRUE(part && assembly);
    add(*part, nbemu::modeler::makeBox({0, 0, 0}, {1, 2, 3}), box_);
    auto* inner = new AcDbBlockReference(AcGePoint3d::kOrigin, part->objectId());
    inner->setBlockTransform(AcGeMatrix3d::translation({100, 0, 0}) *
                             AcGeMatrix3d::rotation(M_PI / 2, {0, 0, 1}));
    add(*assembly, inner, inner_);
    add(*db.modelSpace(), new AcDbBlockReference({0, 50, 0}, assembly->objectId()), outer_);
  }

  void add(AcDbBlockTableRecord& block, AcDbEntity* entity, AcDbObjectId& id) {
    ASSERT_EQ(session_.database().addEntity(block, entity, id), Acad::eOk);
    entity->close();
  }

  const AcDbEntity& peek(AcDbObjectId id) { return *session_.database().peekEntity(id); }

  AcDbObjectId box_, inner_, outer_;
};

TEST_F(BlockReferenceTest, MarkersMeanTheSameThroughTheInsertStack) {
  AcDbObjectId one[] = {box_, inner_};
  AcDbObjectId two[] = {box_, inner_, outer_};
  struct Ask {
    const AcDbEntity& of;
    int inserts;
    AcDbObjectId* stack;
  };
  for (const Ask& ask : {Ask{peek(inner_), 1, one}, Ask{peek(outer_), 2, two}}) {
    AcDbObjectIdArray ids;
    for (int i = 0; i <= ask.inserts; ++i) ids.append(ask.stack[i]);
    for (int marker : {3, 6 + 5}) {
      for (auto type : {AcDb::kFaceSubentType, AcDb::kEdgeSubentType}) {
        MarkerPaths direct = pathsAt(peek(box_), type, marker);
        MarkerPaths nested = pathsAt(ask.of, type, marker, ask.inserts, ask.stack);
        ASSERT_EQ(nested.status, direct.status);
        ASSERT_EQ(nested.paths.size(), direct.paths.size());
        for (std::size_t i = 0; i < direct.paths.size(); ++i)
          EXPECT_EQ(nested.paths[i], AcDbFullSubentPath(ids, direct.paths[i].subentId()));
      }
    }
    EXPECT_EQ(pathsAt(ask.of, AcDb::kFaceSubentType, 0, ask.inserts, ask.stack).status,
              Acad::eInvalidInput);
  }
  EXPECT_EQ(pathsAt(peek(outer_), AcDb::kFaceSubentType, 3).status, Acad::eNotApplicable);
  EXPECT_TRUE(session_.database().openObjects().empty());
}

TEST_F(BlockReferenceTest, ExplodeAndExtentsFollowTheBlockTransform) {
  // The box turned a quarter: x in [-2, 0], y in [0, 1]; then moved.
  expectNear(extentsOf(peek(inner_)).minPoint(), {98, 0, 0}, 1e-7);
  expectNear(extentsOf(peek(inner_)).maxPoint(), {100, 1, 3}, 1e-7);
  expectNear(extentsOf(peek(outer_)).minPoint(), {98, 50, 0}, 1e-7);
  expectNear(extentsOf(peek(outer_)).maxPoint(), {100, 51, 3}, 1e-7);

  AcDbVoidPtrArray pieces;
  ASSERT_EQ(peek(inner_).explode(pieces), Acad::eOk);
  ASSERT_EQ(pieces.length(), 1);
  EntityPtr solid(static_cast<AcDbEntity*>(pieces[0]));
  ASSERT_TRUE(AcDb3dSolid::cast(solid.get()));
  EXPECT_TRUE(solid->isNewObject());
  expectNear(extentsOf(*solid).minPoint(), {98, 0, 0}, 1e-7);

  EntityPtr copy(nbemu::modeler::cloneEntity(peek(outer_)));
  ASSERT_TRUE(AcDbBlockReference::cast(copy.get()));
  EXPECT_TRUE(AcDbBlockReference::cast(copy.get())
                  ->blockTransform()
                  .isEqualTo(AcDbBlockReference::cast(&peek(outer_))->blockTransform()));
  expectNear(AcDbBlockReference::cast(copy.get())->position(), {0, 50, 0});
}

}  // namespace
}  // namespace nbtest
