// What face and curve entities answer: region planes, normals and areas,
// curve end and closest points, arcs; transforms, copies and extents.
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "emulator/modeler/geometry.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

// Each of the six faces is checked on its own for direction, plane and corner, while the areas are
// gathered and compared once at the end, so the order in which the faces come does not matter.
TEST_F(ModelerTest, BoxRegionsFaceOutwardWithOrthonormalPlanes) {
  EntityPtr box(nbemu::modeler::makeBox({0, 0, 0}, {2, 3, 4}));
  const AcGePoint3d centre(1, 1.5, 2);
  // A multiset, because opposite faces have equal areas and a plain set would hide a missing or
  // doubled face.
  std::multiset<double> areas;
  for (const EntityPtr& face : subents(*box, AcDb::kFaceSubentType)) {
    auto* region = AcDbRegion::cast(face.get());
    ASSERT_TRUE(region);
    AcGeVector3d normal;
    ASSERT_EQ(region->getNormal(normal), Acad::eOk);
    EXPECT_NEAR(normal.length(), 1.0, 1e-12);
    AcDbExtents ext = extentsOf(*region);
    const AcGePoint3d middle = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) / 2;
    // The box is convex, so the step from its centre to a face's middle points outward. For the
    // face at x = 2 the middle is (2, 1.5, 2), the step is (1, 0, 0), and only an outward normal
    // gives a positive product.
    EXPECT_GT(normal.dotProduct(middle - centre), 0.0);

    AcGePlane plane;
    ASSERT_EQ(region->getPlane(plane), Acad::eOk);
    AcGePoint3d origin;
    AcGeVector3d x, y;
    plane.getCoordSystem(origin, x, y);
    EXPECT_NEAR(x.length(), 1.0, 1e-12);
    EXPECT_NEAR(y.length(), 1.0, 1e-12);
    EXPECT_NEAR(x.dotProduct(y), 0.0, 1e-12);
    // This fixes the handedness of the plane's axes: with x and y swapped they would still be
    // orthonormal, but the cross product would point into the solid.
    EXPECT_TRUE(x.crossProduct(y).isEqualTo(normal));
    // The origin is a corner of the face (its outer wire's first vertex).
    EXPECT_TRUE(plane.isOn(middle));
    // On the axis where the face is flat the minimum and maximum coincide; on the other two either
    // end will do, so any of the four corners passes.
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(std::abs(origin[k] - ext.minPoint()[k]) < 1e-12 ||
                  std::abs(origin[k] - ext.maxPoint()[k]) < 1e-12);
    double area = 0;
    ASSERT_EQ(region->getArea(area), Acad::eOk);
    // Rounded to nine decimals so that the exact comparison of doubles below is not upset by
    // rounding noise in the computed areas.
    areas.insert(std::round(area * 1e9) / 1e9);
  }
  EXPECT_EQ(areas, (std::multiset<double>{6, 6, 8, 8, 12, 12}));
}

// One query and its answer. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct ClosestCase {
  const char* name;
  bool arc;
  AcGePoint3d given;
  bool extend;
  AcGePoint3d expected;
};

class ClosestPoint : public ModelerTest, public ::testing::WithParamInterface<ClosestCase> {};

// The line runs (0,0,0)-(10,0,0); the arc is a quarter of radius 5 about the
// origin, from +X to +Y.
TEST_P(ClosestPoint, KeepsToTheCurveUnlessExtended) {
  const ClosestCase& c = GetParam();
  // The cast gives both branches of the conditional a common type; pointers to the two sibling
  // classes do not convert to each other.
  EntityPtr curve(c.arc
                      ? static_cast<AcDbEntity*>(new AcDbArc({0, 0, 0}, {0, 0, 1}, 5, 0, M_PI / 2))
                      : new AcDbLine({0, 0, 0}, {10, 0, 0}));
  AcGePoint3d closest;
  ASSERT_EQ(AcDbCurve::cast(curve.get())->getClosestPointTo(c.given, closest, c.extend), Acad::eOk);
  expectNear(closest, c.expected, 1e-9);
}

// On the line, a point at x = 15 stops at the end, x = 10, unless extended. On the arc, (10, 10,
// 0) lies at 45 degrees and lands at 5/√2 on both axes, while (-10, 1, 0) lies past the sweep and
// falls back to the nearer end, (0, 5, 0). Extended, the arc acts as its whole circle, which
// reaches (-5, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Curves, ClosestPoint,
    ::testing::Values(
        ClosestCase{"line_inside", false, {5, 3, 1}, false, {5, 0, 0}},
        ClosestCase{"line_past_end", false, {15, 1, 0}, false, {10, 0, 0}},
        ClosestCase{"line_past_end_extended", false, {15, 1, 0}, true, {15, 0, 0}},
        ClosestCase{"line_before_start_extended", false, {-4, -2, 0}, true, {-4, 0, 0}},
        ClosestCase{"arc_inside", true, {10, 10, 0}, false, {5 / M_SQRT2, 5 / M_SQRT2, 0}},
        ClosestCase{"arc_outside", true, {-10, 1, 0}, false, {0, 5, 0}},
        ClosestCase{"arc_outside_extended", true, {-10, 0, 0}, true, {-5, 0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ModelerTest, ArcReportsWhatItWasMadeOf) {
  AcDbArc arc({1, 2, 3}, {0, 0, 1}, 2, 0.5, 2.0);
  expectNear(arc.center(), {1, 2, 3});
  EXPECT_NEAR(arc.radius(), 2, 1e-12);
  EXPECT_NEAR(arc.startAngle(), 0.5, 1e-12);
  EXPECT_NEAR(arc.endAngle(), 2.0, 1e-12);
  EXPECT_TRUE(arc.normal().isEqualTo({0, 0, 1}));
  AcGePoint3d start, end;
  ASSERT_EQ(arc.getStartPoint(start), Acad::eOk);
  ASSERT_EQ(arc.getEndPoint(end), Acad::eOk);
  expectNear(start, {1 + 2 * std::cos(0.5), 2 + 2 * std::sin(0.5), 3}, 1e-12);
  expectNear(end, {1 + 2 * std::cos(2.0), 2 + 2 * std::sin(2.0), 3}, 1e-12);
  EXPECT_FALSE(arc.isClosed());
  // An arc across the reference direction keeps its angles.
  AcDbArc wrapping({0, 0, 0}, {0, 0, 1}, 1, 5.5, 0.5);
  // The end angle is smaller than the start, a sweep of 0.5 + 2π - 5.5, about 1.28 radians. It
  // must come back as 0.5, not with a full turn added.
  EXPECT_NEAR(wrapping.startAngle(), 5.5, 1e-12);
  EXPECT_NEAR(wrapping.endAngle(), 0.5, 1e-12);
}

TEST_F(ModelerTest, NonUniformScaleReshapesASolid) {
  EntityPtr box(nbemu::modeler::makeBox({0, 0, 0}, {1, 1, 1}));
  // Only the entries that differ from the identity are set; column 3 holds the translation. A
  // point maps to (2x + 10, 3y, z), so the unit box spans 10 to 12, 0 to 3 and 0 to 1, with volume
  // 2 * 3 * 1 = 6.
  AcGeMatrix3d m;
  m.entry[0][0] = 2;
  m.entry[1][1] = 3;
  m.entry[0][3] = 10;
  ASSERT_EQ(box->transformBy(m), Acad::eOk);
  const AcDbExtents ext = extentsOf(*box);
  expectNear(ext.minPoint(), {10, 0, 0}, 1e-6);
  expectNear(ext.maxPoint(), {12, 3, 1}, 1e-6);
  EXPECT_TRUE(nbemu::modeler::isValidShape(*box));
  EXPECT_NEAR(volumeOf(*box), 6, 1e-6);
  EXPECT_EQ(subents(*box, AcDb::kFaceSubentType).size(), 6u);
  for (const EntityPtr& face : subents(*box, AcDb::kFaceSubentType))
    EXPECT_TRUE(AcDbRegion::cast(face.get()));

  AcDbLine line({1, 1, 1}, {2, 2, 2});
  ASSERT_EQ(line.transformBy(m), Acad::eOk);
  expectNear(line.startPoint(), {12, 3, 1});
  expectNear(line.endPoint(), {14, 6, 2});
}

TEST_F(ModelerTest, ACloneIsADeepCopyOfTheSameClass) {
  EntityPtr box(nbemu::modeler::makeBox({0, 0, 0}, {1, 1, 1}));
  EntityPtr copy(nbemu::modeler::cloneEntity(*box));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->isA(), AcDb3dSolid::desc());
  // Only the copy is moved. If the two shared their shape, the original's minimum would move to x
  // = 5 as well.
  ASSERT_EQ(copy->transformBy(AcGeMatrix3d::translation({5, 0, 0})), Acad::eOk);
  expectNear(extentsOf(*box).minPoint(), {0, 0, 0}, 1e-7);
  expectNear(extentsOf(*copy).minPoint(), {5, 0, 0}, 1e-7);

  AcDbArc arc({0, 0, 0}, {0, 0, 1}, 1, 0, 1);
  EntityPtr arcCopy(nbemu::modeler::cloneEntity(arc));
  ASSERT_TRUE(AcDbArc::cast(arcCopy.get()));
  EXPECT_NEAR(AcDbArc::cast(arcCopy.get())->endAngle(), 1, 1e-12);
}

// The ends a curve reports, asked again after each change: a point set, a
// move, a zero-length line and back, a reversed edge of a solid's face.
TEST_F(ModelerTest, CurveEndsFollowEveryChange) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  // The checks inside are EXPECT because ASSERT returns without a value, which a lambda that
  // returns a pair cannot do.
  auto ends = [&] {
    AcGePoint3d s, e;
    EXPECT_EQ(line.getStartPoint(s), Acad::eOk);
    EXPECT_EQ(line.getEndPoint(e), Acad::eOk);
    return std::make_pair(s, e);
  };
  // The steps build on one another: each changes the line as the previous one left it, so
  // reordering them or adding one alters the ends expected afterwards.
  const struct {
    const char* name;
    std::function<void()> change;
    AcGePoint3d start, end;
  } steps[] = {
      {"as made", [] {}, {0, 0, 0}, {10, 0, 0}},
      {"end set",
       [&] {
         line.setEndPoint({4, 5, 6});
       },
       {0, 0, 0},
       {4, 5, 6}},
      {"moved",
       [&] { line.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 1, 1))); },
       {1, 1, 1},
       {5, 6, 7}},
      {"zero length",
       [&] {
         line.setEndPoint({1, 1, 1});
       },
       {1, 1, 1},
       {1, 1, 1}},
      {"start set",
       [&] {
         line.setStartPoint({-2, 0, 0});
       },
       {-2, 0, 0},
       {1, 1, 1}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // This gives the line a chance to remember its ends, so an answer kept past the change would
    // show up in the next call.
    ends();  // asked before the change too
    step.change();
    const auto [s, e] = ends();
    expectNear(s, step.start);
    expectNear(e, step.end);
  }
  // Each edge of a box's face runs the way the face uses it: end to start.
  EntityPtr box(nbemu::modeler::makeBox({0, 0, 0}, {1, 2, 3}));
  EntityPtr face = subent(*box, AcDb::kFaceSubentType, 1);
  ASSERT_TRUE(face);
  const std::vector<EntityPtr> edges = subents(*face, AcDb::kEdgeSubentType);
  // The loop below wraps its index at four, so a different count must stop the test here.
  ASSERT_EQ(edges.size(), 4u);
  for (std::size_t k = 0; k < edges.size(); ++k) {
    AcGePoint3d end, nextStart;
    ASSERT_EQ(AcDbCurve::cast(edges[k].get())->getEndPoint(end), Acad::eOk);
    // The last edge is paired with the first, which proves that the loop closes. An edge reporting
    // its ends against the face's direction would break the chain at both of its neighbours.
    ASSERT_EQ(AcDbCurve::cast(edges[(k + 1) % 4].get())->getStartPoint(nextStart), Acad::eOk);
    expectNear(end, nextStart);
  }
}

}  // namespace
}  // namespace nbtest
