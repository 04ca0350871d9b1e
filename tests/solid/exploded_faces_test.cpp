// describeExplodedFaces on lists made by hand: a face entity that is
// neither a region nor a body, and lists that end too early.
#include <gtest/gtest.h>

#include "emulator/lisp/printer.h"
#include "emulator/lisp/resbuf_convert.h"
#include "frame/result_list.h"
#include "solid/exploded_faces.h"
#include "tests/support/drawings.h"
#include "tests/support/host_session.h"

namespace {

class ExplodedFacesTest : public testing::Test {
 protected:
  nbtest::HostSession host{nbtest::Build::kR14, false};

  void name(AcDbObjectId id, ads_name& out) { acdbGetAdsName(out, id); }
  AcDbObjectId line(double y) {
    host.eval("(command \"_.LINE\" '(0 " + std::to_string(y) + " 0) '(1 " + std::to_string(y) +
              " 0) \"\")");
    return host.session().database().lastEntity();
  }
  std::string text(AcDbObjectId id) { return nbemu::lisp::prin1(nbtest::nameValue(host, id)); }
};

TEST_F(ExplodedFacesTest, AFaceOfAnotherClassGivesItsEdgesAndNameOnly) {
  const AcDbObjectId solid = nbtest::addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)).solid;
  const AcDbObjectId face = line(5), e1 = line(6), e2 = line(7);
  nb::ResultList input;
  ads_name n;
  name(solid, n);
  input.addEntityName(n);
  input.addListBegin();
  input.addListBegin();
  name(face, n);
  input.addEntityName(n);
  input.addListBegin();
  name(e1, n);
  input.addEntityName(n);
  name(e2, n);
  input.addEntityName(n);
  input.addListEnd();
  input.addListEnd();
  input.addListEnd();

  nb::ResultList output;
  int done = 0;
  host.session().applications().callDirect(
      [&] { done = nb::describeExplodedFaces(input, output); });
  ASSERT_EQ(done, 1);
  EXPECT_EQ(nbemu::lisp::prin1(nbemu::lisp::chainToList(output.head())),
            "(" + text(solid) + " (((" + text(e1) + " " + text(e2) + ") " + text(face) + ")))");
  EXPECT_EQ(host.session().failures(), 0);
}

TEST_F(ExplodedFacesTest, ListsThatEndEarlyFail) {
  const AcDbObjectId solid = nbtest::addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)).solid;
  const AcDbObjectId face = line(5), edge = line(6);
  ads_name s, f, e;
  name(solid, s);
  name(face, f);
  name(edge, e);
  // (solid ((face (edge)))) cut short inside a face group
  // fails; the reader never runs past the end.
  for (int length = 3; length < 7; ++length) {
    SCOPED_TRACE(length);
    nb::ResultList input;
    int added = 0;
    auto add = [&](auto step) {
      if (added++ < length) step();
    };
    add([&] { input.addEntityName(s); });
    add([&] { input.addListBegin(); });
    add([&] { input.addListBegin(); });
    add([&] { input.addEntityName(f); });
    add([&] { input.addListBegin(); });
    add([&] { input.addEntityName(e); });
    add([&] { input.addListEnd(); });
    add([&] { input.addListEnd(); });
    nb::ResultList output;
    int done = 1;
    host.session().applications().callDirect(
        [&] { done = nb::describeExplodedFaces(input, output); });
    EXPECT_EQ(done, 0);
  }
  EXPECT_EQ(host.session().failures(), 0);
}

}  // namespace
