// The host's pick and selection functions as a module calls them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/core/resbuf_nodes.h"
#include "emulator/picking/point_text.h"
#include "host/ads.h"
#include "tests/emulator/picking/picking_drawing.h"

namespace {

using picktest::Drawing;

const AcGeVector3d kUp(0, 0, 1), kFront(0, -1, 0);

// A box in a block two deep, and one in model space beside it.
struct NestedDrawing : Drawing {
  AcDbObjectId box = addBoxToBlock("PART");
  AcDbObjectId inner = insertInto("ASSEMBLY", "PART", picktest::quarterTurnMoved());
  AcDbObjectId outer = insert("ASSEMBLY", picktest::rotatedScaledMoved());
  AcDbObjectId loose = addBox({200, 200, 0}, {210, 210, 10});
  AcGeMatrix3d boxToWorld = picktest::rotatedScaledMoved() * picktest::quarterTurnMoved();

  void queue(const std::string& line) { session.input().queueLine(line); }
};

std::string typed(const AcGePoint3d& p) {
  return nbemu::formatPointText(p);
}

std::vector<short> typesOf(const resbuf* rb) {
  std::vector<short> types;
  for (; rb; rb = rb->rbnext) types.push_back(rb->restype);
  return types;
}

bool sameName(const ads_name a, const ads_name b) {
  return a[0] == b[0] && a[1] == b[1];
}

TEST(SelectionApi, SsgetAndSsnamexThroughNestedReferences) {
  NestedDrawing d;
  const AcGePoint3d world = d.boxToWorld * AcGePoint3d(5, 0, 10);  // an edge
  ads_point pt = {world.x, world.y, world.z};
  ads_name ss;
  ASSERT_EQ(ads_ssget(":S", pt, nullptr, nullptr, ss), RTNORM);

  std::int32_t length = 0;
  ASSERT_EQ(ads_sslength(ss, &length), RTNORM);
  EXPECT_EQ(length, 1);
  ads_name member, outerName;
  d.name(d.outer, outerName);
  ASSERT_EQ(ads_ssname(ss, 0, member), RTNORM);
  EXPECT_TRUE(sameName(member, outerName));

  resbuf* details = nullptr;
  ASSERT_EQ(ads_ssnamex(ss, 0, &details), RTNORM);
  EXPECT_EQ(typesOf(details), (std::vector<short>{RTLB, RTSHORT, RTENAME, RTSHORT, RTLB, RTSHORT,
                                                  RT3DPOINT, RTLE, RTLE}));
  const resbuf* n = details->rbnext;
  EXPECT_EQ(n->resval.rint, 1);  // a pick
  n = n->rbnext;
  EXPECT_TRUE(sameName(n->resval.rlname, outerName)) << "the outermost reference";
  n = n->rbnext;
  // The marker is the innermost solid's: the two faces meeting at the edge.
  EXPECT_TRUE(
      picktest::sameDirections(d.faceNormalsAtMarker(d.box, n->resval.rint), {kUp, kFront}));
  n = n->rbnext->rbnext;
  EXPECT_EQ(n->resval.rint, 0);
  n = n->rbnext;
  EXPECT_TRUE(
      AcGePoint3d(n->resval.rpoint[0], n->resval.rpoint[1], n->resval.rpoint[2]).isEqualTo(world));
  nbemu::freeChain(details);

  details = nullptr;
  EXPECT_EQ(ads_ssnamex(ss, 1, &details), RTERROR);
  EXPECT_EQ(ads_ssnamex(ss, -1, &details), RTERROR);
  EXPECT_EQ(details, nullptr);
  EXPECT_EQ(ads_ssname(ss, 1, member), RTERROR);
  EXPECT_EQ(ads_ssname(outerName, 0, member), RTERROR) << "an entity name is no set";

  EXPECT_EQ(ads_ssfree(ss), RTNORM);
  EXPECT_EQ(ads_ssfree(ss), RTERROR) << "freed twice";
  EXPECT_EQ(ads_sslength(ss, &length), RTERROR);
  EXPECT_EQ(ads_ssnamex(ss, 0, &details), RTERROR);

  // No mode string works as ":S"; an unknown mode, and empty space, do not.
  ASSERT_EQ(ads_ssget(nullptr, pt, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(ads_ssget("Z", pt, nullptr, nullptr, ss), RTERROR);
  ads_point nowhere = {1000, 1000, 1000};
  EXPECT_EQ(ads_ssget(":S", nowhere, nullptr, nullptr, ss), RTERROR);
  // A set left allocated goes with the session.
}

// The pick, then ssget at the point it gave: the same object and the
// marker of the subentity there, also with a UCS that is not the world.
TEST(SelectionApi, NentselpThenSsgetAtItsPoint) {
  for (bool world : {true, false}) {
    SCOPED_TRACE(world ? "world" : "UCS");
    NestedDrawing d;
    if (!world) d.session.ucs().set({50, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    const AcGePoint3d onTop = d.boxToWorld * AcGePoint3d(5, 5, 10);
    d.queue("12,,3");  // not a point: asked again
    d.queue(typed(d.session.ucs().fromWorld(onTop)));

    ads_name ent;
    ads_point pt;
    ads_matrix xform;
    resbuf* refs = nullptr;
    ASSERT_EQ(ads_nentselp("\nPick a face: ", ent, pt, 0, xform, &refs), RTNORM);
    const std::string& text = d.session.transcript().text();
    EXPECT_NE(text.find("\nPick a face: "), std::string::npos);
    EXPECT_NE(text.find("\nPoint or option keyword required."), std::string::npos);

    ads_name boxName, innerName, outerName;
    d.name(d.box, boxName);
    d.name(d.inner, innerName);
    d.name(d.outer, outerName);
    EXPECT_TRUE(sameName(ent, boxName));
    ASSERT_EQ(typesOf(refs), (std::vector<short>{RTENAME, RTENAME}));
    EXPECT_TRUE(sameName(refs->resval.rlname, innerName)) << "innermost first";
    EXPECT_TRUE(sameName(refs->rbnext->resval.rlname, outerName));
    nbemu::freeChain(refs);
    AcGeMatrix3d m;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m.entry[r][c] = xform[r][c];
    EXPECT_TRUE(m.isEqualTo(d.boxToWorld));
    EXPECT_TRUE(d.session.ucs().toWorld(AcGePoint3d(pt[0], pt[1], pt[2])).isEqualTo(onTop));

    ads_name ss;
    ASSERT_EQ(ads_ssget(":S", pt, nullptr, nullptr, ss), RTNORM);
    resbuf* details = nullptr;
    ASSERT_EQ(ads_ssnamex(ss, 0, &details), RTNORM);
    EXPECT_TRUE(sameName(details->rbnext->rbnext->resval.rlname, outerName));
    const int marker = details->rbnext->rbnext->rbnext->resval.rint;
    EXPECT_TRUE(picktest::sameDirections(d.faceNormalsAtMarker(d.box, marker), {kUp}));
    nbemu::freeChain(details);
    EXPECT_EQ(ads_ssfree(ss), RTNORM);
  }
}

TEST(SelectionApi, NentselpWithoutAskingAndItsFailures) {
  NestedDrawing d;
  ads_name ent = {7, 7};
  ads_point pt = {205, 205, 10};  // the loose box's top
  ads_matrix xform;
  resbuf sentinel{};
  resbuf* refs = &sentinel;  // must be replaced
  ASSERT_EQ(ads_nentselp(nullptr, ent, pt, 1, xform, &refs), RTNORM);
  EXPECT_EQ(refs, nullptr) << "model space: no containers";
  ads_name looseName;
  d.name(d.loose, looseName);
  EXPECT_TRUE(sameName(ent, looseName));
  EXPECT_TRUE(d.session.transcript().text().empty()) << "flag 1 asks nothing";

  // A miss, Enter and Esc set nothing.
  struct Failure {
    const char* what;
    int flag;
    const char* answer;
    int status;
  };
  const Failure failures[] = {
      {"miss at a given point", 1, nullptr, RTERROR},
      {"miss at a typed point", 0, "1000,1000,1000", RTERROR},
      {"Enter", 0, "", RTERROR},
      {"Esc", 0, "<Esc>", RTCAN},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    if (f.answer) d.queue(f.answer);
    ads_name e = {1, 2};
    ads_point p = {1000, 1000, 1000};
    resbuf* r = nullptr;
    EXPECT_EQ(ads_nentselp("", e, p, f.flag, xform, &r), f.status);
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[1], 2);
    EXPECT_EQ(p[0], 1000);
    EXPECT_EQ(r, nullptr);
  }
  EXPECT_NE(d.session.transcript().text().find("\nSelect object: "), std::string::npos)
      << "the standard prompt for an empty one";
}

TEST(SelectionApi, EntselGivesTheOutermostReference) {
  NestedDrawing d;
  d.queue(typed(d.boxToWorld * AcGePoint3d(5, 5, 10)));
  ads_name ent, outerName;
  ads_point pt;
  ASSERT_EQ(ads_entsel(nullptr, ent, pt), RTNORM);
  d.name(d.outer, outerName);
  EXPECT_TRUE(sameName(ent, outerName));
  d.queue("<Esc>");
  EXPECT_EQ(ads_entsel("\nSelect solid: ", ent, pt), RTCAN);
}

// Without a point, ssget asks for points until Enter; ":S" stops at the
// first object found.
TEST(SelectionApi, SsgetAsks) {
  struct Case {
    const char* mode;
    std::vector<std::string> answers;
    int status;
    std::int32_t members;
    std::size_t left;  // answers not asked for
  };
  const Case cases[] = {
      {nullptr, {"205,205,10", "1000,0,0", "205,200,5", "junk", "nested", ""}, RTNORM, 2, 0},
      {":S", {"1000,0,0", "nested", "205,205,10"}, RTNORM, 1, 1},
      {nullptr, {"1000,0,0", ""}, RTERROR, 0, 0},
      {":S", {"205,205,10x", "<Esc>"}, RTCAN, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode ? c.mode : "no mode");
    NestedDrawing d;
    for (const std::string& a : c.answers)
      d.queue(a == "nested" ? typed(d.boxToWorld * AcGePoint3d(5, 5, 10)) : a);
    ads_name ss;
    ASSERT_EQ(ads_ssget(c.mode, nullptr, nullptr, nullptr, ss), c.status);
    EXPECT_NE(d.session.transcript().text().find("\nSelect objects: "), std::string::npos);
    EXPECT_EQ(d.session.input().pending(), c.left);
    if (c.status != RTNORM) continue;
    std::int32_t length = 0;
    ASSERT_EQ(ads_sslength(ss, &length), RTNORM);
    EXPECT_EQ(length, c.members);
  }
}

// "X" with a filter chain, group 0 as RTDXF0; window and crossing need both
// points; a filter whose brackets do not pair up selects nothing.
TEST(SelectionApi, SsgetModesWithFilterChains) {
  NestedDrawing d;
  ads_name ss;
  std::int32_t length = 0;
  resbuf* inserts = ads_buildlist(RTDXF0, "INSERT", 0);
  ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, inserts, ss), RTNORM);
  ASSERT_EQ(ads_sslength(ss, &length), RTNORM);
  EXPECT_EQ(length, 1);
  resbuf* details = nullptr;
  ASSERT_EQ(ads_ssnamex(ss, 0, &details), RTNORM);
  EXPECT_EQ(typesOf(details), (std::vector<short>{RTLB, RTSHORT, RTENAME, RTSHORT, RTLE}));
  EXPECT_EQ(details->rbnext->resval.rint, 0);  // not by a pick
  ads_relrb(details);
  ads_relrb(inserts);

  resbuf* unpaired = ads_buildlist(-4, "<OR", RTDXF0, "INSERT", 0);
  EXPECT_EQ(ads_ssget("X", nullptr, nullptr, unpaired, ss), RTERROR);
  ads_relrb(unpaired);

  ads_point low = {195, 195, 0}, high = {215, 215, 0};
  EXPECT_EQ(ads_ssget("W", low, nullptr, nullptr, ss), RTERROR);
  ASSERT_EQ(ads_ssget("W", low, high, nullptr, ss), RTNORM);
  ads_name member, looseName;
  d.name(d.loose, looseName);
  ASSERT_EQ(ads_ssname(ss, 0, member), RTNORM);
  EXPECT_TRUE(sameName(member, looseName));
}

TEST(SelectionApi, FaultsFailOneCall) {
  for (const char* function : {"ads_ssget", "ads_ssnamex"}) {
    SCOPED_TRACE(function);
    NestedDrawing d;
    ads_point pt = {205, 205, 10};
    d.session.faults().fail(function, 1);
    ads_name ss;
    resbuf* details = nullptr;
    const bool ssgetFails = std::string(function) == "ads_ssget";
    EXPECT_EQ(ads_ssget(":S", pt, nullptr, nullptr, ss), ssgetFails ? RTERROR : RTNORM);
    if (ssgetFails) {
      ASSERT_EQ(ads_ssget(":S", pt, nullptr, nullptr, ss), RTNORM);
    }
    EXPECT_EQ(ads_ssnamex(ss, 0, &details), ssgetFails ? RTNORM : RTERROR);
    nbemu::freeChain(details);
    details = nullptr;
    EXPECT_EQ(ads_ssnamex(ss, 0, &details), RTNORM) << "only the one call fails";
    nbemu::freeChain(details);
    EXPECT_EQ(ads_ssfree(ss), RTNORM);
  }
}

}  // namespace
