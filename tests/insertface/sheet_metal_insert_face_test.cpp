// nb_arx_select_insert_face on real sheet-metal parts: a straight rim edge
// at the free end of a flange, picked in mode 1 with the flange's end strip
// as the insert face, has its opposite edge across the strip, one sheet
// thickness away.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/insertface/insert_face_fixture.h"
#include "tests/support/run_nbhost.h"

namespace {

using insertface_test::Answer;
using insertface_test::FaceInfo;
using insertface_test::InsertFaceHost;
using insertface_test::near;
using insertface_test::sameSegment;
using insertface_test::stepAndAccept;

struct Part {
  const char* file;
  double thickness;  // the sheet's, as the models' sources give it
};

// The distance of point from the unbounded line through a and b.
double distanceFromLine(const AcGePoint3d& point, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcGeVector3d d = (b - a).normal();
  return (point - a).crossProduct(d).length();
}

// A strip: a planar face with two long parallel straight edges one
// thickness apart (the end face of a flange). Gives the face and the index
// of its first long edge.
bool findStrip(const std::vector<FaceInfo>& faces, double thickness, FaceInfo& strip,
               std::size_t& rim) {
  for (const FaceInfo& f : faces) {
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
      const auto& a = f.lines[i];
      double length = a.first.distanceTo(a.second);
      if (length < 4 * thickness) continue;
      for (std::size_t j = 0; j < f.lines.size(); ++j) {
        const auto& b = f.lines[j];
        if (j == i || !(b.second - b.first).isParallelTo(a.second - a.first)) continue;
        if (std::abs(distanceFromLine(b.first, a.first, a.second) - thickness) < 1e-6) {
          strip = f;
          rim = i;
          return true;
        }
      }
    }
  }
  return false;
}

class SheetMetalTest : public testing::TestWithParam<Part> {};

TEST_P(SheetMetalTest, FlangeRimEdgeHasItsOppositeEdgeOneThicknessAcross) {
  const Part& part = GetParam();
  InsertFaceHost ih(nbtest::Build::kR14);
  nbtest::HostSession& host = ih.host();
  host.eval("(command \"_.IMPORT\" \"" + nbtest::modelPath(part.file) + "\")");
  AcDbObjectId solid = host.session().database().lastEntity();
  ASSERT_EQ(nbtest::typeName(host, solid), "3DSOLID") << host.printed();

  FaceInfo strip;
  std::size_t rimIndex = 0;
  ASSERT_TRUE(findStrip(ih.planarFaces(solid), part.thickness, strip, rimIndex));
  const AcGePoint3d rimA = strip.lines[rimIndex].first, rimB = strip.lines[rimIndex].second;
  int steps = ih.nextAnswersTo(solid, rimA, rimB, strip.normal);
  ASSERT_GE(steps, 0);
  ASSERT_EQ(ih.planarFacesAtEdge(solid, rimA, rimB).size(), 2u) << "strip and flange";

  AcGePoint3d pick = rimA + (rimB - rimA) * 0.3;
  std::optional<Answer> a = ih.read(ih.call("1", stepAndAccept(nbtest::pointText(pick), steps)));
  ASSERT_TRUE(a);
  EXPECT_TRUE(near(a->ps, rimA)) << "the end nearer the pick";
  EXPECT_TRUE(near(a->pe, rimB));
  EXPECT_TRUE(near(a->normal, strip.normal));
  // An edge of the strip, parallel to the rim, one thickness across.
  bool ofStrip = false;
  for (const auto& l : strip.lines)
    ofStrip = ofStrip || sameSegment(l.first, l.second, a->first, a->second);
  EXPECT_TRUE(ofStrip);
  EXPECT_TRUE((a->second - a->first).isParallelTo(rimB - rimA));
  EXPECT_NEAR(distanceFromLine(a->first, rimA, rimB), part.thickness, 1e-6);
  EXPECT_NEAR(distanceFromLine(a->reference, rimA, rimB), part.thickness, 1e-6);
  EXPECT_EQ(host.session().failures(), 0) << host.printed();
}

INSTANTIATE_TEST_SUITE_P(Models, SheetMetalTest,
                         testing::Values(Part{"small-cover-1mm.step", 1.0},
                                         Part{"motor-bracket-2mm.step", 2.0}),
                         [](const testing::TestParamInfo<Part>& param) {
                           return param.index == 0 ? std::string("SmallCover")
                                                   : std::string("MotorBracket");
                         });

}  // namespace
