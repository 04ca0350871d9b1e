// Entities and tables from scripts: entmake, entmod (all or nothing),
// entdel and back, entnext, handent, extended data, layers and blocks.
#include <gtest/gtest.h>

#include <string>

#include "emulator/lisp/printer.h"
#include "tests/emulator/picking/picking_drawing.h"

namespace {

// A and B boxes, a block PLATE, a reference I to it, a line L and a circle C.
constexpr const char* kDrawing = R"(
  (command "_.BOX" '(0 0 0) '(10 10 10)) (setq a (entlast))
  (command "_.BOX" '(20 0 0) '(30 10 10)) (setq b (entlast))
  (command "_.BOX" '(0 0 0) '(10 10 3))
  (command "_.-BLOCK" "PLATE" '(0 0 0) (entlast) "")
  (command "_.-INSERT" "PLATE" '(100 0 0) 1 1 0) (setq i (entlast))
  (entmake '((0 . "LINE") (10 0 0 0) (11 10 0 0))) (setq l (entlast))
  (entmake '((0 . "CIRCLE") (10 50 0 0) (40 . 2.0))) (setq c (entlast))
  (defun put (code value e) (subst (cons code value) (assoc code (entget e)) (entget e)))
  (defun group (code e) (cdr (assoc code (entget e))))
  (princ))";

struct Case {
  const char* script;
  const char* value;  // prin1; null: the script fails with shown
  const char* shown = "";
};

class Entities : public testing::TestWithParam<Case> {};

TEST_P(Entities, ChangeAsTheHost) {
  picktest::Drawing d;
  ASSERT_TRUE(d.session.lisp().evalText(kDrawing, "drawing").ok) << d.session.transcript().text();
  const Case& c = GetParam();
  auto result = d.session.lisp().evalText(c.script, "test");
  const std::string& shown = d.session.transcript().text();
  if (c.value) {
    EXPECT_TRUE(result.ok) << c.script << "\n" << shown;
    EXPECT_EQ(nbemu::lisp::prin1(result.value), c.value) << c.script;
  } else {
    EXPECT_FALSE(result.ok) << c.script;
  }
  EXPECT_NE(shown.find(c.shown), std::string::npos) << c.script << "\n" << shown;
  EXPECT_TRUE(d.session.database().openObjects().empty());
}

const Case kCases[] = {
    // Layers: a table of the drawing, "0" first.
    {"(tblsearch \"LAYER\" \"0\")",
     "((0 . \"LAYER\") (2 . \"0\") (70 . 0) (62 . 7) (6 . \"Continuous\"))"},
    {"(group 8 a)", "\"0\""},
    {"(progn (entmake '((0 . \"LAYER\") (2 . \"Wall\") (70 . 0) (62 . 1)))"
     " (cdr (assoc 62 (tblsearch \"layer\" \"WALL\"))))",
     "1"},
    {"(entmake '((0 . \"LAYER\") (2 . \"0\")))", "nil"},
    {"(entmake '((0 . \"LAYER\") (2 . \"a*b\")))", "nil"},
    {"(progn (entmod (put 8 \"Sheet\" a)) (list (group 8 a) (cdr (assoc 2 (tblsearch \"LAYER\""
     " \"SHEET\")))))",
     "(\"Sheet\" \"Sheet\")"},
    {"(progn (entmake '((0 . \"LAYER\") (2 . \"A\"))) (entmake '((0 . \"LAYER\") (2 . \"B\")))"
     " (tblnext \"LAYER\" T) (list (cdr (assoc 2 (tblnext \"LAYER\")))"
     " (cdr (assoc 2 (tblnext \"LAYER\"))) (tblnext \"LAYER\")))",
     "(\"A\" \"B\" nil)"},
    {"(progn (tblsearch \"LAYER\" \"0\" T) (tblnext \"LAYER\"))", "nil"},
    {"(progn (setq r (entget (tblobjname \"LAYER\" \"0\"))) (entmod (subst '(62 . -7) (assoc 62 r)"
     " r)) (cdr (assoc 62 (tblsearch \"LAYER\" \"0\"))))",
     "-7"},
    {"(progn (setq r (entget (tblobjname \"LAYER\" \"0\"))) (entmod (subst '(70 . 1) (assoc 70 r)"
     " r)))",
     "nil"},  // the current layer is not frozen
    // A locked layer keeps its objects out of "_:L".
    {"(progn (setq r (entget (tblobjname \"LAYER\" \"0\"))) (entmod (subst '(70 . 4) (assoc 70 r)"
     " r)) (queue-answers \"5,5,10\" \"\") (list (ssget \"_:L\") (sslength (ssget \"X\"))))",
     "(nil 5)"},
    // Blocks.
    {"(list (cdr (assoc 0 (tblsearch \"BLOCK\" \"plate\"))) (tblsearch \"BLOCK\" \"NONE\")"
     " (group 2 (tblobjname \"BLOCK\" \"PLATE\")) (tblobjname \"LAYER\" \"NONE\"))",
     "(\"BLOCK\" nil \"PLATE\" nil)"},
    {"(cdr (assoc 0 (entget (cdr (assoc -2 (tblsearch \"BLOCK\" \"PLATE\"))))))", "\"3DSOLID\""},
    {"(tblsearch \"FOO\" \"x\")", nullptr, "bad argument value: \"FOO\""},
    {"(cdr (assoc 2 (tblsearch \"LTYPE\" \"continuous\")))", "\"Continuous\""},
    // entmake of what the drawing can make, and of what it cannot.
    {"(progn (entmake '((0 . \"LINE\") (8 . \"Edge\") (62 . 1) (10 1 2 3) (11 4 5 6)))"
     " (cdddr (entget (entlast))))",
     "((8 . \"Edge\") (62 . 1) (10 1.0 2.0 3.0) (11 4.0 5.0 6.0))"},
    {"(progn (entmake '((0 . \"ARC\") (10 0 0 0) (40 . 3) (50 . 0) (51 . 1.5)))"
     " (list (group 0 (entlast)) (group 40 (entlast)) (group 51 (entlast))))",
     "(\"ARC\" 3.0 1.5)"},
    {"(progn (entmake '((0 . \"INSERT\") (2 . \"PLATE\") (10 300 0 0) (50 . 1.5)))"
     " (list (group 10 (entlast)) (group 50 (entlast))))",
     "((300.0 0.0 0.0) 1.5)"},
    {"(list (entmake '((0 . \"LINE\") (10 0 0 0))) (equal (entlast) c))", "(nil T)"},
    {"(list (entmake '((0 . \"CIRCLE\") (10 0 0 0) (40 . 0))) (equal (entlast) c))", "(nil T)"},
    {"(entmake '((0 . \"INSERT\") (2 . \"NOPE\") (10 0 0 0)))", "nil"},
    {"(entmake '((0 . \"3DSOLID\")))", "nil"},
    {"(entmake '((10 0 0 0)))", "nil"},
    {"(entmake '((0 . \"LINE\") (10 . \"x\")))", nullptr, "; error: bad DXF group: (10 . \"x\")"},
    // entmod: the entget list back unchanged, then changes.
    {"(mapcar '(lambda (e) (and (entmod (entget e)) T)) (list a i l c))", "(T T T T)"},
    {"(progn (entmod (put 11 '(20 0 0) l)) (group 11 l))", "(20.0 0.0 0.0)"},
    {"(progn (entmod (put 40 4.0 c)) (entmod (put 10 '(60 0 0) c)) (list (group 10 c)"
     " (group 40 c)))",
     "((60.0 0.0 0.0) 4.0)"},
    {"(progn (entmod (put 10 '(150 0 0) i)) (list (group 10 i)"
     " (equal (ssname (ssget '(155 5 3)) 0) i) (ssget '(105 5 3))))",
     "((150.0 0.0 0.0) T nil)"},
    {"(progn (entmod (append (entget a) '((62 . 3)))) (group 62 a))", "3"},
    {"(list (entmod (put 0 \"LINE\" a)) (group 0 a))", "(nil \"3DSOLID\")"},
    {"(list (entmod (put 8 \"a*b\" a)) (group 8 a))", "(nil \"0\")"},
    {"(list (entmod (append (entget a) '((40 . 1.0)))) (assoc 40 (entget a)))", "(nil nil)"},
    {"(list (entmod (put 40 0.0 c)) (group 40 c))", "(nil 2.0)"},
    // All or nothing: a good layer with a bad type changes neither.
    {"(list (entmod (subst '(0 . \"ARC\") '(0 . \"LINE\") (put 8 \"New\" l))) (group 8 l)"
     " (tblsearch \"LAYER\" \"New\"))",
     "(nil \"0\" nil)"},
    {"(entmod '((0 . \"LINE\")))", "nil"},
    {"(entmod 5)", nullptr, "bad argument type: listp: 5"},
    // entdel and back; entnext; handent; entupd.
    {"(list (equal (entdel b) b) (entget b) (sslength (ssget \"X\")) (equal (entdel b) b)"
     " (group 0 b))",
     "(T nil 4 T \"3DSOLID\")"},
    {"(list (equal (entnext) a) (equal (entnext a) b) (progn (entdel b) (equal (entnext a) i)))",
     "(T T T)"},
    {"(entnext c)", "nil"},
    {"(list (equal (handent (group 5 b)) b) (handent \"ZZ\") (group 0 (handent \"10\")))",
     "(T nil \"LAYER\")"},
    {"(list (equal (entupd a) a) (progn (entdel a) (entupd a)))", "(T nil)"},
    // Extended data, by registered application.
    {"(list (regapp \"NB\") (regapp \"nb\"))", "(\"NB\" nil)"},
    {"(progn (regapp \"NB\") (entmod (append (entget a) '((-3 (\"NB\" (1000 . \"bend\")"
     " (1040 . 2.5)))))) (list (assoc -3 (entget a '(\"N*\"))) (assoc -3 (entget a))"
     " (sslength (ssget \"X\" '((-3 (\"NB\")))))))",
     "((-3 (\"NB\" (1000 . \"bend\") (1040 . 2.5))) nil 1)"},
    {"(entmod (append (entget a) '((-3 (\"OTHER\" (1000 . \"x\"))))))", "nil"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, Entities, testing::ValuesIn(kCases));

}  // namespace
