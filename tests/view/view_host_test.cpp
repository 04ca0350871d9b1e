// What the view adds for everyone, with or without a browser: the faces of
// a solid with a point to type for each, the transcript's line of what is
// lit, and pictures of the drawing.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "emulator/cmdline/line_source.h"
#include "emulator/picking/point_text.h"
#include "emulator/picking/scene_pick.h"
#include "emulator/view/snapshot.h"
#include "tests/support/host_session.h"

namespace {

using nbtest::Build;
using nbtest::HostSession;

class ViewHostTest : public testing::TestWithParam<Build> {
 protected:
  ViewHostTest() : host_(GetParam()) {
    host_.eval("(command \"_.BOX\" '(0 0 0) '(100 50 3))");
    host_.eval("(setq box (entlast))");
  }
  // The plane (nb_arx_select_face) gives for a typed point, as point and normal.
  bool planeAt(const std::string& typed, AcGePoint3d& origin, AcGeVector3d& normal) {
    auto value = host_.eval("(progn (queue-answers \"" + typed + "\") (nb_arx_select_face))");
    auto items = value.listElements();
    if (!items || items->size() != 5) return false;
    auto point = [&](std::size_t i) { return *nbemu::pointOfLispList((*items)[i]); };
    origin = point(0);
    normal = (point(3) - origin).crossProduct(point(4) - origin).normal();
    return true;
  }
  HostSession host_;
};

TEST_P(ViewHostTest, EveryFacesPointHitsThatFaceWhenTyped) {
  auto faces = host_.eval("(host-faces box)").listElements();
  ASSERT_TRUE(faces);
  ASSERT_EQ(faces->size(), 6u);
  std::multiset<long> areas;
  for (const auto& face : *faces) {
    auto f = *face.listElements();
    ASSERT_EQ(f.size(), 4u) << nbemu::lisp::prin1(face);
    EXPECT_EQ(nbemu::lisp::princ(f[1]), "plane");
    areas.insert(std::lround(f[2].asNumber()));
    std::optional<AcGePoint3d> inside = nbemu::pointOfLispList(f[3]);
    ASSERT_TRUE(inside) << nbemu::lisp::prin1(face);
    AcGePoint3d origin;
    AcGeVector3d normal;
    const std::string typed = nbemu::formatPointText(*inside);
    ASSERT_TRUE(planeAt(typed, origin, normal)) << typed << "\n" << host_.printed();
    EXPECT_NEAR(normal.dotProduct(*inside - origin), 0, 1e-9) << typed;
    // Strictly inside: no edge of the box within the pick aperture.
    const AcGePoint3d& p = *inside;
    int onBorder = (std::fabs(p.x) < 0.1 || std::fabs(p.x - 100) < 0.1) +
                   (std::fabs(p.y) < 0.1 || std::fabs(p.y - 50) < 0.1) +
                   (std::fabs(p.z) < 0.1 || std::fabs(p.z - 3) < 0.1);
    EXPECT_EQ(onBorder, 1) << typed;
  }
  EXPECT_EQ(areas, (std::multiset<long>{150, 150, 300, 300, 5000, 5000}));
}

TEST_P(ViewHostTest, TheTranscriptSaysWhatIsLitAtTheCyclingPrompt) {
  // A point on the edge between the bottom and the front face: two
  // candidates, each lit in turn while "Next/<Accept>" asks.
  host_.clearPrinted();
  host_.eval("(queue-answers \"50,0,0\" \"n\" \"\")");
  host_.eval("(nb_arx_select_face)");
  const std::string printed = host_.printed();
  std::regex lit(
      R"(\n\[lit\] <Entity name: [0-9a-f]+> face (\d+) plane at ([-0-9.e]+,[-0-9.e]+,[-0-9.e]+)\nNext/<Accept>)");
  std::vector<std::string> points;
  for (std::sregex_iterator it(printed.begin(), printed.end(), lit), end; it != end; ++it)
    points.push_back((*it)[2]);
  ASSERT_EQ(points.size(), 2u) << printed;
  EXPECT_NE(points[0], points[1]);
  EXPECT_NE(printed.find("\n[lit] nothing"), std::string::npos) << printed;
  // Each point named hits the face that was lit: typed, it gives that plane.
  for (const std::string& typed : points) {
    AcGePoint3d origin;
    AcGeVector3d normal;
    ASSERT_TRUE(planeAt(typed, origin, normal)) << typed;
    EXPECT_NEAR(normal.dotProduct(*nbemu::parsePointText(typed) - origin), 0, 1e-9) << typed;
  }
}

// The box with 30 holes through it: its top and bottom faces have 34 edges
// each, too many to mesh for one point, so their points are found over the
// faces' parameters; the holes' walls are meshed alone.
class HoledPlateTest : public ViewHostTest {
 protected:
  HoledPlateTest() {
    for (int i = 0; i < 10; ++i)
      for (int j = 1; j <= 3; ++j) {
        host_.eval("(command \"_.CYLINDER\" '(" + std::to_string(5 + 10 * i) + " " +
                   std::to_string(12.5 * j) + " -1) 2 5)");
        host_.eval("(command \"_.SUBTRACT\" box \"\" (entlast) \"\")");
      }
  }
  // The face a typed point picks on the box (0 when it picks something else).
  int facePicked(const std::string& typed) {
    std::optional<AcGePoint3d> p = nbemu::parsePointText(typed);
    if (!p) return 0;
    std::optional<nbemu::ScenePick> pick = nbemu::pickScene(host_.session(), *p);
    if (!pick || pick->onEdge ||
        nbemu::lisp::prin1(host_.eval("box")) != "<Entity name: " + hex(pick->innermost) + ">")
      return 0;
    return pick->marker;
  }
  static std::string hex(AcDbObjectId id) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(id.handle()));
    return text;
  }
};

TEST_P(HoledPlateTest, EveryFacesPointHitsThatFace) {
  auto faces = host_.eval("(host-faces box)").listElements();
  ASSERT_TRUE(faces);
  ASSERT_EQ(faces->size(), 36u);
  std::multiset<std::string> kinds;
  for (const auto& face : *faces) {
    auto f = *face.listElements();
    ASSERT_EQ(f.size(), 4u) << nbemu::lisp::prin1(face);
    kinds.insert(nbemu::lisp::princ(f[1]));
    std::optional<AcGePoint3d> inside = nbemu::pointOfLispList(f[3]);
    ASSERT_TRUE(inside) << nbemu::lisp::prin1(face);
    EXPECT_EQ(facePicked(nbemu::formatPointText(*inside)), f[0].asNumber())
        << nbemu::lisp::prin1(face);
  }
  EXPECT_EQ(kinds.count("plane"), 6u);
  EXPECT_EQ(kinds.count("cylinder"), 30u);
}

TEST_P(HoledPlateTest, TheLitLineNamesAPointOfTheLitFaceOfManyLoops) {
  // The edge between the top and the front face: both lit in turn.
  host_.clearPrinted();
  host_.eval("(queue-answers \"50,0,3\" \"n\" \"\")");
  host_.eval("(nb_arx_select_face)");
  const std::string printed = host_.printed();
  std::regex lit(
      R"(\n\[lit\] <Entity name: [0-9a-f]+> face (\d+) plane at ([-0-9.e]+,[-0-9.e]+,[-0-9.e]+)\n)");
  int holed = 0, seen = 0;
  for (std::sregex_iterator it(printed.begin(), printed.end(), lit), end; it != end; ++it) {
    ++seen;
    const int face = std::stoi((*it)[1]);
    EXPECT_EQ(facePicked((*it)[2]), face) << (*it)[0];
    const std::string top = (*it)[2];
    if (top.size() > 2 && top.compare(top.size() - 2, 2, ",3") == 0) ++holed;
  }
  EXPECT_EQ(seen, 2) << printed;
  EXPECT_EQ(holed, 1) << printed;
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, HoledPlateTest, nbtest::bothBuilds(),
                         nbtest::BuildParamName());

TEST_P(ViewHostTest, TheTranscriptSaysWhenACallLeavesAnotherUcsCurrent) {
  // Placement by two edges of the top face leaves their three-point UCS.
  host_.clearPrinted();
  host_.eval("(queue-answers \"50,0,3\" \"0,25,3\" \"90,20,0\" \"\" \"\")");
  host_.eval("(nb_arx_select_placement)");
  EXPECT_NE(host_.printed().find("\n[ucs] origin 100,0,3 x -1,0,0 y 0,1,0"), std::string::npos)
      << host_.printed();
  // A call that changes no UCS says nothing of it.
  host_.clearPrinted();
  host_.eval("(nb_ads_cp)");
  EXPECT_EQ(host_.printed().find("[ucs]"), std::string::npos) << host_.printed();
}

// A terminal that takes a snapshot at "Next/<Accept>", then accepts.
class SnapshotAtPrompt : public nbemu::LineSource {
 public:
  SnapshotAtPrompt(nbemu::Session& session, std::string path)
      : session_(session), path_(std::move(path)) {}
  nbemu::TypedLine readLine(const std::string& prompt) override {
    if (prompt.find("Next/<Accept>") != std::string::npos && !taken) {
      std::string error;
      taken = nbemu::writeSnapshot(session_, path_, error);
    }
    return nbemu::TypedLine::ofText("");
  }
  bool taken = false;

 private:
  nbemu::Session& session_;
  std::string path_;
};

long highlightPixels(const std::string& png) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  long count = -1;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    count = 0;
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
        std::uint32_t px;
        std::memcpy(&px, data + y * stride + 4 * x, 4);
        const unsigned r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
        if (r == nbemu::kHighlightRgb[0] && g == nbemu::kHighlightRgb[1] &&
            b == nbemu::kHighlightRgb[2])
          ++count;
      }
  }
  cairo_surface_destroy(image);
  return count;
}

TEST_P(ViewHostTest, ASnapshotShowsTheLitFaceInTheHighlightColour) {
  const std::string lit = testing::TempDir() + "view_lit.png";
  const std::string after = testing::TempDir() + "view_after.png";
  SnapshotAtPrompt terminal(host_.session(), lit);
  host_.session().input().setLineSource(&terminal);
  host_.eval("(queue-answers \"50,0,0\")");  // an edge between two faces: asked
  host_.eval("(nb_arx_select_face)");
  host_.session().input().setLineSource(nullptr);
  ASSERT_TRUE(terminal.taken) << host_.printed();
  EXPECT_GT(highlightPixels(lit), 500);
  EXPECT_EQ(host_.prin1("(host-snapshot \"" + after + "\")"), "\"" + after + "\"");
  EXPECT_EQ(highlightPixels(after), 0);
}

TEST_P(ViewHostTest, SnapshotsAreWrittenAsPngOrSvgOnly) {
  const std::string svg = testing::TempDir() + "view.svg";
  EXPECT_EQ(host_.prin1("(host-snapshot \"" + svg + "\")"), "\"" + svg + "\"");
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<svg"), std::string::npos);
  struct Case {
    std::string path, message;
  } cases[] = {
      {"view.jpg", "a snapshot is a .png or .svg file"},
      {"/no/such/folder/view.png", "can't write /no/such/folder/view.png"},
  };
  for (const Case& c : cases) {
    host_.clearPrinted();
    EXPECT_EQ(host_.prin1("(host-snapshot \"" + c.path + "\")"), "nil") << c.path;
    EXPECT_NE(host_.printed().find("; " + c.message), std::string::npos) << host_.printed();
  }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, ViewHostTest, nbtest::bothBuilds(), nbtest::BuildParamName());

}  // namespace
