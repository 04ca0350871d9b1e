// The seam cut on every sheet-metal part of the shared models: a cut on one
// of its bends succeeds, and the seam line lies on that bend's cylinder,
// parallel to its axis. The bend is found and measured here from the
// model's own faces (a cylinder with a coaxial partner a sheet thickness
// away), not from anything the module gives.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "tests/seamcut/seam_cut_fixture.h"

namespace seamtest {
namespace {

struct Bend {
  Cylinder outside;
  double thickness = 0;
};

bool coaxial(const Cylinder& a, const Cylinder& b) {
  return a.axis.isParallelTo(b.axis, AcGeTol()) && distanceFromAxis(a, b.axisPoint) < 1e-6;
}

// The first outer bend face: part of a cylinder (not all the way round)
// with a coaxial, partial partner whose radius is a sheet thickness less.
std::optional<Bend> firstBend(const std::vector<Cylinder>& cylinders) {
  for (const Cylinder& outer : cylinders) {
    if (outer.full) continue;
    for (const Cylinder& inner : cylinders) {
      const double t = outer.radius - inner.radius;
      if (!inner.full && t > 0.5 && t < 3 && coaxial(outer, inner)) return Bend{outer, t};
    }
  }
  return std::nullopt;
}

class SheetMetalModel : public testing::TestWithParam<std::tuple<Build, const char*>> {};

TEST_P(SheetMetalModel, ASeamCutOnABendLiesOnItsCylinderAlongItsAxis) {
  SeamCutHost cut(std::get<0>(GetParam()));
  HostSession& host = cut.host;
  const AcDbObjectId part = cut.importModel(std::get<1>(GetParam()));
  const auto facesBefore = cut.faces(part);
  std::optional<Bend> bend = firstBend(cut.cylinders(part));
  ASSERT_TRUE(bend) << "no bend found";

  // A pick in the middle of the bend face, a point just inside one end of
  // it along the axis: the cut runs across the bend there.
  const int face = bend->outside.face;
  const AcGePoint3d pick = cut.pointOnFace(part, face, 0.5, 0.5);
  const AcGePoint3d nearEnd = cut.pointOnFace(part, face, 0.5, 0.02);
  SeamResult r = readResult(cut.seamCut({nbtest::pointText(pick), nbtest::pointText(nearEnd)}));
  ASSERT_TRUE(r.ok) << host.printed();

  // Within the model's own tolerance (a translator may leave its edges a
  // few micrometres off their surfaces).
  const Cylinder& c = bend->outside;
  const double tol = cut.tolerance(part) + 1e-6;
  EXPECT_NEAR(distanceFromAxis(c, r.start), c.radius, tol);
  EXPECT_NEAR(distanceFromAxis(c, r.end), c.radius, tol);
  const AcGeVector3d along = r.end - r.start;
  EXPECT_GT(along.length(), 0.1);
  EXPECT_LE(along.length(), c.length + tol);
  EXPECT_LT(std::min(along.angleTo(c.axis), M_PI - along.angleTo(c.axis)), tol / along.length());

  std::vector<Group> groups = groupsOf(host, r.groups);
  ASSERT_GE(r.index, 0);
  ASSERT_LT(r.index, static_cast<int>(groups.size()));
  EXPECT_EQ(groups[static_cast<std::size_t>(r.index)].tag, "BODY");
  expectSameFaces(facesBefore, cut.faces(part));
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

INSTANTIATE_TEST_SUITE_P(
    SharedModels, SheetMetalModel,
    testing::Combine(nbtest::bothBuilds(),
                     testing::Values("small-cover-1mm.step", "motor-bracket-2mm.step",
                                     "support-bracket-1p2mm.step", "wheel-support-bracket-2mm.step",
                                     "nist-ctc03-sheet-0p075in.step")),
    [](const auto& model) {
      std::string name = std::get<1>(model.param);
      name = name.substr(0, name.find('.'));
      std::replace(name.begin(), name.end(), '-', '_');
      return std::string(nbtest::buildName(std::get<0>(model.param))) + "_" + name;
    });

}  // namespace
}  // namespace seamtest
