// The LISP side: entsel, nentselp, entget, entlast, getpoint, osnap and
// host-setting, as scripts call them.
#include <gtest/gtest.h>

#include <string>

#include "emulator/db/display.h"
#include "emulator/lisp/printer.h"
#include "emulator/picking/picking_lisp_functions.h"
#include "emulator/picking/point_text.h"
#include "tests/emulator/picking/picking_drawing.h"

namespace {

struct LispDrawing : picktest::Drawing {
  LispDrawing() { nbemu::definePickingLispFunctions(session); }
  std::string eval(const std::string& text) {
    auto result = session.lisp().evalText(text, "test");
    EXPECT_TRUE(result.ok) << text << "\n" << session.transcript().text();
    return nbemu::lisp::prin1(result.value);
  }
  std::string nameText(AcDbObjectId id) {
    ads_name n;
    name(id, n);
    return nbemu::lisp::prin1(nbemu::lisp::makeEname(n[0], n[1]));
  }
};

TEST(PickingLisp, PicksAndDefinitions) {
  LispDrawing d;
  AcDbObjectId box = d.addBoxToBlock("PART");
  AcDbObjectId ref = d.insert("PART", AcGeMatrix3d::translation(AcGeVector3d(100, 0, 0)));

  EXPECT_EQ(d.eval("(queue-answers \"105,5,10\") (cdr (assoc 0 (entget (car (entsel)))))"),
            "\"INSERT\"");
  // Esc cancels the call itself, as at every prompt.
  EXPECT_FALSE(
      d.session.lisp().evalText("(queue-answers \"<Esc>\") (entsel \"\\nPick: \")", "t").ok);
  EXPECT_NE(d.session.transcript().text().find("Function cancelled"), std::string::npos);
  EXPECT_EQ(d.eval("(queue-answers \"500,0,0\") (entsel)"), "nil");
  EXPECT_EQ(d.eval("(entlast)"), d.nameText(ref));

  // (ename point matrix (refs...)), picked at a given point without asking.
  EXPECT_EQ(d.eval("(car (nentselp '(105 5 10)))"), d.nameText(box));
  EXPECT_EQ(d.eval("(cadr (nentselp \"\" '(105 5 10)))"), "(105.0 5.0 10.0)");
  EXPECT_EQ(d.eval("(nth 3 (nentselp '(105 5 10)))"), "(" + d.nameText(ref) + ")");
  EXPECT_EQ(d.eval("(mapcar 'last (caddr (nentselp '(105 5 10))))"), "(100.0 0.0 0.0 1.0)");
  EXPECT_EQ(d.eval("(nentselp '(500 0 0))"), "nil");

  EXPECT_EQ(
      d.eval("(entget (car (nentselp '(105 5 10))))"),
      "((-1 . " + d.nameText(box) + ") (0 . \"3DSOLID\") (5 . \"" +
          [&] {
            char h[16];
            std::snprintf(h, sizeof h, "%X", static_cast<unsigned>(box.handle()));
            return std::string(h);
          }() +
          "\") (8 . \"0\"))");
  EXPECT_EQ(d.eval("(cdr (assoc 10 (entget (entlast))))"), "(100.0 0.0 0.0)");
}

TEST(PickingLisp, PointsSnapsAndSettings) {
  LispDrawing d;
  d.addBox();
  EXPECT_EQ(d.eval("(queue-answers \"1,2\") (getpoint)"), "(1.0 2.0 0.0)");
  EXPECT_EQ(d.eval("(queue-answers '(3 4 5)) (getpoint '(0 0 0) \"\\nTo: \")"), "(3.0 4.0 5.0)");
  EXPECT_NE(d.session.transcript().text().find("\nTo:  [rubber band from 0,0,0]"),
            std::string::npos);
  EXPECT_EQ(d.eval("(queue-answers \"\") (getpoint)"), "nil");
  EXPECT_EQ(d.eval("(osnap '(9.98 10.01 10) \"_end\")"), "(10.0 10.0 10.0)");
  EXPECT_EQ(d.eval("(osnap '(5 5 10) \"_end\")"), "nil");

  EXPECT_EQ(d.eval("(host-setting \"aperture\")"), "0.1");
  EXPECT_EQ(d.eval("(osnap '(9.7 10 10) \"_end\")"), "nil");
  EXPECT_EQ(d.eval("(host-setting \"APERTURE\" 0.5)"), "0.5");
  EXPECT_DOUBLE_EQ(d.session.display().aperture(), 0.5);
  EXPECT_EQ(d.eval("(osnap '(9.7 10 10) \"_end\")"), "(10.0 10.0 10.0)");
  EXPECT_EQ(d.eval("(host-setting \"wireframe\" T)"), "T");
  EXPECT_TRUE(d.session.display().wireframe());
  EXPECT_EQ(d.eval("(host-setting \"wireframe\" nil)"), "nil");
  EXPECT_FALSE(d.session.display().wireframe());

  for (const char* bad : {"(host-setting \"zoom\" 2)", "(host-setting \"aperture\" -1)",
                          "(host-setting \"aperture\" \"big\")", "(osnap \"x\" \"_end\")",
                          "(entget 5)", "(getpoint 7)"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(d.session.lisp().evalText(bad, "test").ok);
  }
}

}  // namespace
