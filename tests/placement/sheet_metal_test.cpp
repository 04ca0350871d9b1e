// The shared sheet-metal models: two straight edges of the largest planar
// face give the sheet's thickness as the wall distance. The face and its
// edges are found by reading the drawing; the thickness of each model is the
// one measured on its B-rep independently (../shared/models/SOURCES.md).
#include <memory>

#include "tests/placement/placement_fixture.h"
#include "tests/support/run_nbhost.h"

namespace placementtest {
namespace {

struct Model {
  const char* file;
  double thickness;  // mm
};

const Model kModels[] = {
    {"small-cover-1mm.step", 1.0},
    {"motor-bracket-2mm.step", 2.0},
    {"support-bracket-1p2mm.step", 1.2},
    {"wheel-support-bracket-2mm.step", 2.0},
    {"nist-ctc03-sheet-0p075in.step", 0.0751 * 25.4},
};

// The largest planar face of the solid, and two of its straight edges that
// are not parallel: the longest one, and the longest of those across it
// that meet it at a corner. (Two edges far apart on the NIST part's face are
// 1e-4 mm out of one plane, beyond the coplanarity test's tolerance.)
struct LargestFace {
  int index = 0;
  double area = 0;
  std::unique_ptr<AcDbLine> first, second;
};

LargestFace largestFace(HostSession& host, AcDbObjectId solid) {
  LargestFace largest;
  for (int f = 1;; ++f) {
    OwnedEntity face = subentity(host, solid, AcDb::kFaceSubentType, f);
    if (!face) break;
    const AcDbRegion* region = AcDbRegion::cast(face.get());
    double area = 0;
    if (!region || region->getArea(area) != Acad::eOk || area <= largest.area) continue;
    largest.index = f;
    largest.area = area;
  }
  OwnedEntity face = subentity(host, solid, AcDb::kFaceSubentType, largest.index);
  auto length = [](const AcDbLine& l) { return l.startPoint().distanceTo(l.endPoint()); };
  std::vector<std::unique_ptr<AcDbLine>> lines;
  for (int e = 1; face; ++e) {
    OwnedEntity edge(face->subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, e)));
    if (!edge) break;
    if (AcDbLine::cast(edge.get())) lines.emplace_back(AcDbLine::cast(edge.release()));
  }
  for (auto& line : lines)
    if (!largest.first || length(*line) > length(*largest.first)) largest.first.swap(line);
  const AcGeVector3d along =
      largest.first ? largest.first->endPoint() - largest.first->startPoint() : AcGeVector3d();
  // An edge that meets the first one at a corner, as a user picks them; any
  // other across it when there is none.
  AcGeTol corner;
  corner.setEqualPoint(1e-6);
  auto meets = [&](const AcDbLine& line) {
    for (const AcGePoint3d& p : {line.startPoint(), line.endPoint()})
      if (p.isEqualTo(largest.first->startPoint(), corner) ||
          p.isEqualTo(largest.first->endPoint(), corner))
        return true;
    return false;
  };
  for (bool atCorner : {true, false}) {
    for (auto& line : lines) {
      if (!line || (atCorner && !meets(*line))) continue;
      const AcGeVector3d other = line->endPoint() - line->startPoint();
      if (other.isParallelTo(along, AcGeTol())) continue;
      if (!largest.second || length(*line) > length(*largest.second)) largest.second.swap(line);
    }
    if (largest.second) break;
  }
  return largest;
}

AcGePoint3d middle(const AcDbLine& line) {
  return line.startPoint() + 0.5 * (line.endPoint() - line.startPoint());
}

class SheetMetal : public PlacementTest {};

TEST_P(SheetMetal, ThicknessFromTheLargestFace) {
  for (const Model& model : kModels) {
    SCOPED_TRACE(model.file);
    host.eval("(command \"_.ERASE\" \"All\" \"\")");
    host.eval("(command \"_.ucs\" \"_w\")");
    host.eval("(command \"_.IMPORT\" \"" + nbtest::modelPath(model.file) + "\")");
    AcDbObjectId solid = lastEntity();
    ASSERT_EQ(nbtest::typeName(host, solid), "3DSOLID") << host.printed();
    LargestFace face = largestFace(host, solid);
    ASSERT_TRUE(face.first && face.second) << "face " << face.index;

    std::optional<Placement> p = placed(
        {at(middle(*face.first)), at(middle(*face.second)), typed("1,1,0"), typed(""), typed("")});
    ASSERT_TRUE(p) << host.printed();
    EXPECT_EQ(p->solid, solid);
    EXPECT_EQ(p->edgeMode, 0);
    EXPECT_NEAR(p->wall, model.thickness, 1e-6) << "largest face " << face.index;
    EXPECT_NE(p->faceIndex, face.index);
  }
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, SheetMetal, nbtest::bothBuilds(), nbtest::BuildParamName());

}  // namespace
}  // namespace placementtest
