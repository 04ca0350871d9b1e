// Slices and unions of solids as a seam cut chains them (a plane through an
// axis, a second one a hundredth of a degree on, the rest united back), and
// the entity services around it: explode of what is no solid, visibility,
// and the ERASE and REGENALL commands as a module sends them.
#include <BRep_Builder.hxx>
#include <TopAbs.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "host/ads.h"
#include "tests/emulator/modeler/modeler_fixtures.h"
#include "tests/support/drawings.h"

namespace nbtest {
namespace {

using SolidPtr = std::unique_ptr<AcDb3dSolid>;

constexpr double kWedgeAngle = 1.7453292519943296e-4;  // 0.01 degree

int lumpsOf(const AcDbEntity& entity) {
  int lumps = 0;
  for (TopExp_Explorer e(nbemu::geometryOf(entity)->shape(), TopAbs_SOLID); e.More(); e.Next())
    ++lumps;
  return lumps;
}

// A tube of sheet thickness along z: radius 10 outside, 9 inside, 20 long.
SolidPtr tube() {
  SolidPtr outer(nbemu::modeler::makeCylinder({0, 0, 0}, 10, 20));
  SolidPtr inner(nbemu::modeler::makeCylinder({0, 0, -1}, 9, 22));
  EXPECT_EQ(outer->booleanOper(AcDb::kBoolSubtract, inner.get()), Acad::eOk);
  return outer;
}

// An L of two plates 1 thick joined by a quarter tube about the x axis
// (inner radius 9): one plate runs up along +z, the other along -y.
SolidPtr lBracket() {
  SolidPtr bend = tube();  // about z; turned onto x below
  SolidPtr quarter(nbemu::modeler::makeBox({0, 0, -5}, {20, 20, 25}));
  EXPECT_EQ(bend->booleanOper(AcDb::kBoolIntersect, quarter.get()), Acad::eOk);
  AcGeMatrix3d toX = AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kYAxis);
  EXPECT_EQ(bend->transformBy(toX), Acad::eOk);  // axis now x, quarter in y>0, z<0
  SolidPtr up(nbemu::modeler::makeBox({0, 9, 0}, {20, 10, 30}));
  SolidPtr across(nbemu::modeler::makeBox({0, 0, -10}, {20, -30, -9}));
  EXPECT_EQ(bend->booleanOper(AcDb::kBoolUnite, up.get()), Acad::eOk);
  EXPECT_EQ(bend->booleanOper(AcDb::kBoolUnite, across.get()), Acad::eOk);
  return bend;
}

// The three-point plane the seam cut uses: origin e, towards a and p.
AcGePlane planeThrough(const AcGePoint3d& a, const AcGePoint3d& e, const AcGePoint3d& p) {
  return AcGePlane(a, e, p);
}

struct WedgeCut {
  Acad::ErrorStatus status = Acad::eNotApplicable;
  SolidPtr wedge;
  SolidPtr remainder;
};

// The cut as the module makes it: slice at e, slice the negative half at e
// turned by the wedge angle, unite the rest into the solid.
WedgeCut cutWedge(AcDb3dSolid& solid, const AcGePoint3d& a, const AcGePoint3d& e,
                  const AcGePoint3d& p) {
  WedgeCut cut;
  AcDb3dSolid* half = nullptr;
  if ((cut.status = solid.getSlice(planeThrough(a, e, p), true, half)) != Acad::eOk) return cut;
  cut.wedge.reset(half);
  if (!half) return cut;
  AcGePoint3d turned = e;
  turned.rotateBy(kWedgeAngle, a - p, a);
  AcDb3dSolid* rest = nullptr;
  if ((cut.status = half->getSlice(planeThrough(a, turned, p), true, rest)) != Acad::eOk)
    return cut;
  cut.remainder.reset(rest);
  if (!rest) return cut;
  cut.status = solid.booleanOper(AcDb::kBoolUnite, rest);
  return cut;
}

TEST_F(ModelerTest, APlaneThroughTheAxisHalvesATubeAndTheHalvesUniteAgain) {
  SolidPtr solid = tube();
  const double volume = volumeOf(*solid);
  AcDb3dSolid* negative = nullptr;
  ASSERT_EQ(solid->getSlice(planeThrough({0, 0, 0}, {10, 0, 10}, {0, 0, 1}), true, negative),
            Acad::eOk);
  ASSERT_TRUE(negative);
  SolidPtr other(negative);
  EXPECT_TRUE(nbemu::modeler::isValidShape(*solid));
  EXPECT_TRUE(nbemu::modeler::isValidShape(*other));
  EXPECT_NEAR(volumeOf(*solid), volume / 2, 1e-6);
  EXPECT_NEAR(volumeOf(*other), volume / 2, 1e-6);
  // The normal of that plane is +y: the kept half lies there.
  EXPECT_NEAR(extentsOf(*solid).minPoint().y, 0, 1e-7);
  EXPECT_NEAR(extentsOf(*other).maxPoint().y, 0, 1e-7);

  // Touching along both cut faces: one solid with the tube's faces again.
  ASSERT_EQ(solid->booleanOper(AcDb::kBoolUnite, other.get()), Acad::eOk);
  EXPECT_TRUE(other->isNull());
  EXPECT_TRUE(nbemu::modeler::isValidShape(*solid));
  EXPECT_EQ(lumpsOf(*solid), 1);
  EXPECT_NEAR(volumeOf(*solid), volume, 1e-6);
  EXPECT_EQ(nbemu::geometryOf(*solid)->faceCount(), 4) << "two cylinders and two rings";
}

TEST_F(ModelerTest, AWedgeCutOpensATubeAlongOneLineAndLeavesItOnePiece) {
  SolidPtr solid = tube();
  const double volume = volumeOf(*solid);
  WedgeCut cut = cutWedge(*solid, {0, 0, 0}, {10, 0, 10}, {0, 0, 1});
  ASSERT_EQ(cut.status, Acad::eOk);
  ASSERT_TRUE(cut.wedge && cut.remainder);
  EXPECT_TRUE(cut.remainder->isNull()) << "the union empties the other solid";
  EXPECT_TRUE(nbemu::modeler::isValidShape(*solid));
  EXPECT_TRUE(nbemu::modeler::isValidShape(*cut.wedge));
  EXPECT_EQ(lumpsOf(*solid), 1);
  EXPECT_EQ(lumpsOf(*cut.wedge), 1);
  const double sliver = kWedgeAngle / 2 * (100 - 81) * 20;
  EXPECT_NEAR(volumeOf(*cut.wedge), sliver, sliver * 1e-4);
  EXPECT_NEAR(volumeOf(*solid) + volumeOf(*cut.wedge), volume, 1e-6);
  // The faces a user expects of an opened tube: two cylinders, two end
  // faces and the two faces of the slot.
  EXPECT_EQ(nbemu::geometryOf(*solid)->faceCount(), 6);
  // The slot lies at the point the cut went through, on the negative side.
  EXPECT_NEAR(extentsOf(*cut.wedge).maxPoint().y, 0, 1e-6);
  EXPECT_NEAR(extentsOf(*cut.wedge).minPoint().x, 9, 1e-6);
}

TEST_F(ModelerTest, AWedgeCutThroughABendLeavesOneSolidOfTwoLumps) {
  SolidPtr solid = lBracket();
  ASSERT_TRUE(nbemu::modeler::isValidShape(*solid));
  ASSERT_EQ(lumpsOf(*solid), 1);
  const double volume = volumeOf(*solid);
  // The axis is x; a point on the bend's outer face half way round it.
  const double r = 10 / std::sqrt(2.0);
  WedgeCut cut = cutWedge(*solid, {0, 0, 0}, {10, r, -r}, {1, 0, 0});
  ASSERT_EQ(cut.status, Acad::eOk);
  ASSERT_TRUE(cut.wedge && cut.remainder);
  EXPECT_TRUE(cut.remainder->isNull());
  EXPECT_TRUE(nbemu::modeler::isValidShape(*solid));
  EXPECT_TRUE(nbemu::modeler::isValidShape(*cut.wedge));
  EXPECT_EQ(lumpsOf(*solid), 2) << "the pieces on both sides of the slot do not touch";
  EXPECT_NEAR(volumeOf(*solid) + volumeOf(*cut.wedge), volume, 1e-6);
}

TEST_F(ModelerTest, SolidsApartUniteIntoOneSolidOfSeveralLumps) {
  SolidPtr a(nbemu::modeler::makeBox({0, 0, 0}, {1, 1, 1}));
  SolidPtr b(nbemu::modeler::makeBox({5, 0, 0}, {6, 1, 1}));
  ASSERT_EQ(a->booleanOper(AcDb::kBoolUnite, b.get()), Acad::eOk);
  EXPECT_TRUE(b->isNull());
  EXPECT_TRUE(nbemu::modeler::isValidShape(*a));
  EXPECT_EQ(lumpsOf(*a), 2);
  EXPECT_EQ(nbemu::geometryOf(*a)->faceCount(), 12);
  EXPECT_NEAR(volumeOf(*a), 2, 1e-9);
}

TEST_F(ModelerTest, OverlappingSolidsStillUniteIntoOne) {
  // Gluing is not sound here: the general fuse must take over.
  SolidPtr a = tube();
  SolidPtr b(nbemu::modeler::makeBox({-2, -20, 5}, {2, 20, 15}));
  const double before = volumeOf(*a) + volumeOf(*b);
  ASSERT_EQ(a->booleanOper(AcDb::kBoolUnite, b.get()), Acad::eOk);
  EXPECT_TRUE(nbemu::modeler::isValidShape(*a));
  EXPECT_EQ(lumpsOf(*a), 1);
  EXPECT_LT(volumeOf(*a), before - 1) << "the overlap counts once";
}

// A box with its last face missing, as a solid: the kernel's check refuses
// it, and what the kernel makes of it.
SolidPtr brokenSolid() {
  SolidPtr box(nbemu::modeler::makeBox({0, 0, 0}, {2, 2, 2}));
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  const int faces = nbemu::geometryOf(*box)->faceCount();
  for (int i = 1; i < faces; ++i) builder.Add(shell, nbemu::geometryOf(*box)->face(i));
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  nbemu::geometryOf(*box)->setShape(solid);
  EXPECT_FALSE(nbemu::modeler::isValidShape(*box));
  return box;
}

TEST_F(ModelerTest, WhatTheKernelCannotDoIsAnErrorAndChangesNothing) {
  SolidPtr broken = brokenSolid();
  const TopoDS_Shape shape = nbemu::geometryOf(*broken)->shape();
  SolidPtr box(nbemu::modeler::makeBox({1, 1, 1}, {3, 3, 3}));
  EXPECT_EQ(broken->booleanOper(AcDb::kBoolUnite, box.get()), Acad::eGeneralModelingFailure);
  EXPECT_TRUE(nbemu::geometryOf(*broken)->shape().IsSame(shape));
  EXPECT_FALSE(box->isNull());
  EXPECT_NEAR(volumeOf(*box), 8, 1e-9);

  AcDb3dSolid* negative = nullptr;
  EXPECT_EQ(broken->getSlice(AcGePlane({1, 0, 0}, {1, 0, 0}), true, negative),
            Acad::eGeneralModelingFailure);
  EXPECT_FALSE(negative);
  EXPECT_TRUE(nbemu::geometryOf(*broken)->shape().IsSame(shape));
}

// ---- The entity services and commands around the cut ---------------------------

class SeamCutHostTest : public ::testing::Test {
 protected:
  HostSession host{Build::kR14, /*load=*/false};

  AcDbEntity* open(AcDbObjectId id, AcDb::OpenMode mode) {
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(e, id, mode), Acad::eOk);
    return e;
  }
};

TEST_F(SeamCutHostTest, WhatIsNoSolidExplodesIntoPiecesOfItsOwn) {
  PlacedSolid placed = boxInOneBlock(host, {0, 0, 0}, {1, 2, 3});
  host.session().applications().callDirect([&] {
    // A block reference: copies of its block's entities, moved into place.
    AcDbEntity* reference = open(placed.containers[0], AcDb::kForRead);
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(reference->explode(pieces), Acad::eOk);
    reference->close();
    ASSERT_EQ(pieces.length(), 1);
    EntityPtr piece(static_cast<AcDbEntity*>(pieces[0]));
    ASSERT_TRUE(AcDb3dSolid::cast(piece.get()));
    // Scaled 2 and turned a quarter about z: (1, 2, 3) goes to (-4, 2, 6).
    expectNear(extentsOf(*piece).maxPoint(), AcGePoint3d(100, 52, 6), 1e-7);

    // A body (a curved face): its edge curves.
    SolidPtr cylinder(nbemu::modeler::makeCylinder({0, 0, 0}, 2, 5));
    EntityPtr side;
    for (EntityPtr& face : subents(*cylinder, AcDb::kFaceSubentType))
      if (AcDbBody::cast(face.get())) side = std::move(face);
    ASSERT_TRUE(side);
    AcDbVoidPtrArray curves;
    EXPECT_EQ(side->explode(curves), Acad::eOk);
    EXPECT_EQ(curves.length(), 2);
    for (int i = 0; i < curves.length(); ++i) {
      EntityPtr curve(static_cast<AcDbEntity*>(curves[i]));
      EXPECT_TRUE(curve->isKindOf(AcDbCurve::desc()));
    }
  });
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(SeamCutHostTest, AnInvisibleEntityIsNoLongerPicked) {
  PlacedSolid box = addBox(host, {0, 0, 0}, {10, 10, 10});
  host.session().applications().callDirect([&] {
    ads_point on{5, 5, 10};
    ads_name set;
    ASSERT_EQ(ads_ssget(":S", on, nullptr, nullptr, set), RTNORM);
    ads_ssfree(set);
    AcDbEntity* e = open(box.solid, AcDb::kForWrite);
    EXPECT_EQ(e->setVisibility(AcDb::kInvisible), Acad::eOk);
    e->close();
    EXPECT_NE(ads_ssget(":S", on, nullptr, nullptr, set), RTNORM);
    // Read open only: refused.
    e = open(box.solid, AcDb::kForRead);
    EXPECT_EQ(e->setVisibility(AcDb::kVisible), Acad::eNotOpenForWrite);
    EXPECT_EQ(e->visibility(), AcDb::kInvisible);
    e->close();
  });
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

TEST_F(SeamCutHostTest, EraseTakesOneNamePerEntityAndEnterAsTheModuleSendsThem) {
  std::vector<AcDbObjectId> boxes;
  for (int i = 0; i < 3; ++i)
    boxes.push_back(addBox(host, {20.0 * i, 0, 0}, {20.0 * i + 5, 5, 5}).solid);
  host.clearPrinted();
  host.session().applications().callDirect([&] {
    EXPECT_EQ(ads_command(RTSTR, "_.regenall", 0), RTNORM);
    // A chain of any length, as ads_cmd takes it.
    resbuf* chain = ads_buildlist(RTSTR, "_.erase", 0);
    resbuf* tail = chain;
    for (int i = 0; i < 2; ++i) {
      tail = tail->rbnext = ads_newrb(RTENAME);
      host.session().database().nameOf(boxes[static_cast<std::size_t>(i)], tail->resval.rlname);
    }
    tail->rbnext = ads_buildlist(RTSTR, "", 0);
    EXPECT_EQ(ads_cmd(chain), RTNORM);
    ads_relrb(chain);
  });
  EXPECT_NE(host.printed().find("\nRegenerating model."), std::string::npos);
  EXPECT_EQ(modelSpace(host), std::vector<AcDbObjectId>{boxes[2]});
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

}  // namespace
}  // namespace nbtest
