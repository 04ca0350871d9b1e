#include <gtest/gtest.h>

#include <cmath>

#include "host/ge/gemat3d.h"
#include "host/ge/geplane.h"
#include "tests/geometry/near.h"

namespace {

const double kPi = std::acos(-1.0);

AcGeMatrix3d mixedTransform() {
  return AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3), AcGePoint3d(1, -1, 2)) *
         AcGeMatrix3d::translation(AcGeVector3d(10, -20, 30)) *
         AcGeMatrix3d::scaling(2.5, AcGePoint3d(4, 5, 6));
}

TEST(AcGeMatrix3d, DefaultIsIdentity) {
  const AcGeMatrix3d m;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(m(row, col), row == col ? 1.0 : 0.0);
  EXPECT_EQ(m, AcGeMatrix3d::kIdentity);
}

TEST(AcGeMatrix3d, InverseRoundTrips) {
  const AcGeMatrix3d matrices[] = {
      mixedTransform(),
      AcGeMatrix3d::rotation(kPi / 3, AcGeVector3d(0, 0, 1)),
      AcGeMatrix3d::translation(AcGeVector3d(1e4, 0, -3)),
      AcGeMatrix3d::scaling(1e-3),
      AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 0))),
  };
  const AcGePoint3d p(3, -7, 11);
  for (const auto& m : matrices) {
    const AcGeMatrix3d inv = m.inverse();
    EXPECT_TRUE((m * inv).isEqualTo(AcGeMatrix3d::kIdentity));
    EXPECT_TRUE((inv * m).isEqualTo(AcGeMatrix3d::kIdentity));
    EXPECT_TRUE(near(inv * (m * p), p, 1e-9));
    AcGeMatrix3d inPlace = m;
    EXPECT_TRUE(inPlace.invert().isEqualTo(inv));
  }
}

TEST(AcGeMatrix3d, SingularMatrixHasNoInverse) {
  const AcGeMatrix3d reflected = AcGeMatrix3d::scaling(2.0) * AcGeMatrix3d::mirroring(AcGePlane()) *
                                 AcGeMatrix3d::translation(AcGeVector3d(1, 1, 1));
  AcGeMatrix3d squash;
  squash.entry[2][2] = 0.0;  // projection onto the XY plane
  EXPECT_FALSE(reflected.isSingular());
  EXPECT_TRUE(squash.isSingular());
  AcGeMatrix3d result = AcGeMatrix3d::translation(AcGeVector3d(5, 5, 5));
  const AcGeMatrix3d before = result;
  EXPECT_FALSE(squash.inverse(result, 1e-10));
  EXPECT_EQ(result, before);
  EXPECT_EQ(squash.inverse(), squash);  // reported, returned unchanged
  EXPECT_EQ(squash.det(), 0.0);
}

TEST(AcGeMatrix3d, DeterminantTracksVolumeAndOrientation) {
  EXPECT_NEAR(AcGeMatrix3d::scaling(2.0, AcGePoint3d(1, 2, 3)).det(), 8.0, 1e-12);
  EXPECT_NEAR(AcGeMatrix3d::rotation(1.1, AcGeVector3d(1, 1, 0)).det(), 1.0, 1e-12);
  EXPECT_NEAR(AcGeMatrix3d::mirroring(AcGePlane()).det(), -1.0, 1e-12);
  EXPECT_NEAR(mixedTransform().det(), 2.5 * 2.5 * 2.5, 1e-10);
}

TEST(AcGeMatrix3d, PointsGetTheWholeTransformVectorsOnlyTheLinearPart) {
  const AcGeMatrix3d shift = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3));
  EXPECT_TRUE(near(shift * AcGePoint3d(1, 1, 1), AcGePoint3d(2, 3, 4)));
  EXPECT_TRUE(near(shift * AcGeVector3d(1, 1, 1), AcGeVector3d(1, 1, 1)));

  const AcGeMatrix3d turn =
      AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 0, 0));
  EXPECT_TRUE(near(turn * AcGePoint3d(2, 0, 0), AcGePoint3d(1, 1, 0), 1e-15));
  EXPECT_TRUE(near(turn * AcGePoint3d(1, 0, 7), AcGePoint3d(1, 0, 7), 1e-15));
  EXPECT_TRUE(near(turn * AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 1e-15));

  AcGePoint3d p(2, 0, 0);
  AcGeVector3d v(1, 0, 0);
  EXPECT_TRUE(near(p.transformBy(turn), AcGePoint3d(1, 1, 0), 1e-15));
  EXPECT_TRUE(near(v.transformBy(turn), AcGeVector3d(0, 1, 0), 1e-15));
}

TEST(AcGeMatrix3d, ProductAppliesTheRightFactorFirst) {
  const AcGeMatrix3d a = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
  const AcGeMatrix3d b = AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0));
  const AcGePoint3d p(1, 0, 0);
  EXPECT_TRUE(near((a * b) * p, AcGePoint3d(0, 2, 0), 1e-15));
  EXPECT_TRUE(near((b * a) * p, AcGePoint3d(1, 1, 0), 1e-15));
  AcGeMatrix3d m = a;
  EXPECT_EQ(m.postMultBy(b), a * b);
  m = a;
  EXPECT_EQ(m.preMultBy(b), b * a);
  m = a;
  m *= b;
  EXPECT_EQ(m, a * b);
}

TEST(AcGeMatrix3d, CoordSystemMapsWorldAxesOntoTheFrame) {
  const AcGePoint3d origin(5, 6, 7);
  const AcGeVector3d x(0, 2, 0), y(-1, 0, 0), z(0, 0, 3);
  AcGeMatrix3d m;
  m.setCoordSystem(origin, x, y, z);
  EXPECT_TRUE(near(m * AcGePoint3d::kOrigin, origin));
  EXPECT_TRUE(near(m * AcGeVector3d::kXAxis, x));
  EXPECT_TRUE(near(m * AcGeVector3d::kYAxis, y));
  EXPECT_TRUE(near(m * AcGeVector3d::kZAxis, z));
  EXPECT_TRUE(near(m * AcGePoint3d(1, 1, 1), AcGePoint3d(4, 8, 10)));
  AcGePoint3d o2;
  AcGeVector3d x2, y2, z2;
  m.getCoordSystem(o2, x2, y2, z2);
  EXPECT_TRUE(near(o2, origin) && near(x2, x) && near(y2, y) && near(z2, z));
  EXPECT_TRUE(near(m.getTranslation(), origin.asVector()));
}

TEST(AcGeMatrix3d, AlignCoordSysMapsOneFrameOntoTheOther) {
  const AcGePoint3d fromO(1, 1, 1), toO(-2, 0, 4);
  const AcGeVector3d fromX(1, 0, 0), fromY(0, 0, 1), fromZ(0, -1, 0);
  const AcGeVector3d toX(0, 1, 1), toY(0, -1, 1), toZ(2, 0, 0);
  const AcGeMatrix3d m =
      AcGeMatrix3d::alignCoordSys(fromO, fromX, fromY, fromZ, toO, toX, toY, toZ);
  EXPECT_TRUE(near(m * fromO, toO));
  EXPECT_TRUE(near(m * (fromO + fromX), toO + toX));
  EXPECT_TRUE(near(m * (fromO + fromY), toO + toY));
  EXPECT_TRUE(near(m * (fromO + 2.0 * fromZ), toO + 2.0 * toZ));
  EXPECT_TRUE(near(m * fromY, toY));

  // A flat "from" frame cannot be aligned: identity.
  AcGeMatrix3d degenerate = AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0));
  degenerate.setToAlignCoordSys(fromO, fromX, fromX, fromZ, toO, toX, toY, toZ);
  EXPECT_EQ(degenerate, AcGeMatrix3d::kIdentity);
}

TEST(AcGeMatrix3d, PlaneFramesAreRigidAndInverseOfEachOther) {
  const AcGePlane tilted(AcGePoint3d(2, 0, 1), AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 3));
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(tilted);
  const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(tilted);
  EXPECT_TRUE((toWorld * toPlane).isEqualTo(AcGeMatrix3d::kIdentity));
  EXPECT_TRUE(toWorld.isUniScaledOrtho());
  EXPECT_TRUE(near(toWorld * AcGePoint3d::kOrigin, AcGePoint3d(1, 1, 1)));
  EXPECT_TRUE(near(toWorld * AcGeVector3d::kXAxis, AcGeVector3d(1, -1, 0).normal()));
  EXPECT_TRUE(near(toWorld * AcGeVector3d::kZAxis, tilted.normal()));
  // A point of the plane has no height in plane coordinates.
  EXPECT_NEAR((toPlane * AcGePoint3d(1, 1, 9)).z, 0.0, 1e-12);

  // For a normal alone: world origin, arbitrary-axis x.
  const AcGeMatrix3d aboutZ = AcGeMatrix3d::planeToWorld(AcGeVector3d(0, 0, 4));
  EXPECT_TRUE(aboutZ.isEqualTo(AcGeMatrix3d::kIdentity));
  const AcGeMatrix3d aboutX = AcGeMatrix3d::planeToWorld(AcGeVector3d(1, 0, 0));
  EXPECT_TRUE(near(aboutX * AcGeVector3d::kXAxis, AcGeVector3d(0, 1, 0)));
  EXPECT_TRUE(near(aboutX * AcGeVector3d::kYAxis, AcGeVector3d(0, 0, 1)));
  EXPECT_TRUE((AcGeMatrix3d::worldToPlane(AcGeVector3d(1, 0, 0)) * aboutX)
                  .isEqualTo(AcGeMatrix3d::kIdentity));
  EXPECT_EQ(AcGeMatrix3d::worldToPlane(AcGeVector3d(0, 0, 0)), AcGeMatrix3d::kIdentity);
}

TEST(AcGeMatrix3d, MirroringReflectsInThePlane) {
  const AcGeMatrix3d m =
      AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 2)));
  EXPECT_TRUE(near(m * AcGePoint3d(1, 2, 5), AcGePoint3d(1, 2, -3)));
  EXPECT_TRUE(near(m * AcGePoint3d(1, 2, 1), AcGePoint3d(1, 2, 1)));
  EXPECT_TRUE(near(AcGeMatrix3d::mirroring(AcGePoint3d(1, 1, 1)) * AcGePoint3d(0, 0, 0),
                   AcGePoint3d(2, 2, 2)));
}

TEST(AcGeMatrix3d, UniScaledOrthoAndScale) {
  const AcGeMatrix3d uniform = mixedTransform();
  EXPECT_TRUE(uniform.isUniScaledOrtho());
  EXPECT_NEAR(uniform.scale(), 2.5, 1e-12);
  AcGeMatrix3d stretched;
  stretched.entry[1][1] = 3.0;
  EXPECT_FALSE(stretched.isUniScaledOrtho());
  EXPECT_EQ(stretched.scale(), 3.0);
  AcGeMatrix3d sheared;
  sheared.entry[0][1] = 0.5;
  EXPECT_FALSE(sheared.isUniScaledOrtho());
}

TEST(AcGeMatrix3d, TransposeAndEntryAccess) {
  AcGeMatrix3d m;
  m(0, 3) = 4.0;
  m(2, 1) = -1.0;
  const AcGeMatrix3d t = m.transpose();
  EXPECT_EQ(t(3, 0), 4.0);
  EXPECT_EQ(t(1, 2), -1.0);
  EXPECT_EQ(t.transpose(), m);
  m.transposeIt();
  EXPECT_EQ(m, t);
  EXPECT_EQ(m(9, -2), m(3, 0));  // reported, clamped
  m.setToIdentity();
  EXPECT_EQ(m, AcGeMatrix3d::kIdentity);
}

}  // namespace
