// ssget's modes and filters and the selection-set functions, as scripts
// call them, on a drawing of three solids and two block references.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "emulator/lisp/printer.h"
#include "host/ads.h"
#include "tests/emulator/picking/picking_drawing.h"

namespace {

// A and B boxes, C a cylinder of radius 5 about (50,5), I1 and I2 references
// to a plate at x 100 and 200.
constexpr const char* kDrawing = R"(
  (command "_.BOX" '(0 0 0) '(10 10 10)) (setq a (entlast))
  (command "_.BOX" '(20 0 0) '(30 10 10)) (setq b (entlast))
  (command "_.CYLINDER" '(50 5 0) 5 10) (setq c (entlast))
  (command "_.BOX" '(0 0 0) '(10 10 3))
  (command "_.-BLOCK" "PLATE" '(0 0 0) (entlast) "")
  (command "_.-INSERT" "PLATE" '(100 0 0) 1 1 0) (setq i1 (entlast))
  (command "_.-INSERT" "PLATE" '(200 0 0) 1 1 0) (setq i2 (entlast))
  (defun names (s / i r)
    (setq i (if s (sslength s) 0))
    (while (> i 0) (setq i (1- i) r (cons (ssname s i) r)))
    r)
  (princ))";

struct Case {
  const char* script;
  const char* value;  // prin1; null: the script fails with shown
  const char* shown = "";
};

// Entity names print as <A>, <B>, ... for the rows above.
std::string named(picktest::Drawing& d, std::string text) {
  for (const char* v : {"a", "b", "c", "i1", "i2"}) {
    const std::string name = nbemu::lisp::prin1(d.session.lisp().getVariable(v));
    std::string label = std::string("<") + v + ">";
    for (char& ch : label) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (std::size_t at; (at = text.find(name)) != std::string::npos;)
      text.replace(at, name.size(), label);
  }
  return text;
}

class Selection : public testing::TestWithParam<Case> {};

TEST_P(Selection, SelectsAsTheHost) {
  picktest::Drawing d;
  ASSERT_TRUE(d.session.lisp().evalText(kDrawing, "drawing").ok) << d.session.transcript().text();
  const Case& c = GetParam();
  auto result = d.session.lisp().evalText(c.script, "test");
  const std::string& shown = d.session.transcript().text();
  if (c.value) {
    EXPECT_TRUE(result.ok) << c.script << "\n" << shown;
    EXPECT_EQ(named(d, nbemu::lisp::prin1(result.value)), c.value) << c.script;
  } else {
    EXPECT_FALSE(result.ok) << c.script;
  }
  EXPECT_NE(shown.find(c.shown), std::string::npos) << c.script << "\n" << shown;
}

// Names of the selected objects, in order.
#define NAMES(SS) "(names " SS ")"

const Case kCases[] = {
    // "X" and filter lists.
    {"(sslength (ssget \"X\"))", "5"},
    {"(sslength (ssget \"_X\" '((0 . \"INSERT\"))))", "2"},
    {"(sslength (ssget \"X\" '((0 . \"3dsolid\"))))", "3"},
    {"(ssget \"X\" '((0 . \"LINE\")))", "nil"},
    {"(sslength (ssget \"X\" '((0 . \"INSERT,3D*\"))))", "5"},
    {"(sslength (ssget \"X\" '((0 . \"~INSERT\"))))", "3"},
    {"(sslength (ssget \"X\" '((2 . \"PL?TE\") (8 . \"0\"))))", "2"},
    {"(ssget \"X\" '((8 . \"WALL\")))", "nil"},
    {"(sslength (ssget \"X\" '((62 . 256) (67 . 0))))", "5"},  // implied groups
    {"(equal (ssname (ssget \"X\" (list (cons 5 (cdr (assoc 5 (entget b)))))) 0) b)", "T"},
    {"(equal (ssname (ssget \"X\" (list (cons -1 c))) 0) c)", "T"},
    // -4: logical brackets and relations.
    {"(sslength (ssget \"X\" '((-4 . \"<NOT\") (0 . \"INSERT\") (-4 . \"NOT>\"))))", "3"},
    {"(sslength (ssget \"X\" '((-4 . \"<OR\") (2 . \"PL*\") (-4 . \"<AND\") (0 . \"3DSOLID\")"
     " (-4 . \"AND>\") (-4 . \"OR>\"))))",
     "5"},
    {"(equal (ssname (ssget \"X\" '((-4 . \">,*,*\") (10 150 0 0))) 0) i2)", "T"},
    {"(sslength (ssget \"X\" '((-4 . \"<=,=,*\") (10 200 0 5))))", "2"},
    {"(equal (ssname (ssget \"X\" '((-4 . \"<XOR\") (0 . \"INSERT\") (-4 . \">,*,*\")"
     " (10 150 0 0) (-4 . \"XOR>\"))) 0) i1)",
     "T"},
    {"(sslength (ssget \"X\" '((-4 . \"!=\") (0 . \"INSERT\"))))", "3"},
    {"(sslength (ssget \"X\" '((-4 . \"&\") (62 . 256))))", "5"},
    {"(ssget \"X\" '((-4 . \"&=\") (62 . 6)))", "nil"},
    {"(ssget \"X\" '((-4 . \"<OR\") (0 . \"INSERT\")))", nullptr, "; error: bad ssget list"},
    {"(ssget \"X\" '((-4 . \"<XOR\") (0 . \"INSERT\") (-4 . \"XOR>\")))", nullptr,
     "bad ssget list"},
    {"(ssget \"X\" '((-4 . \"~\") (0 . \"INSERT\")))", nullptr, "bad ssget list"},
    {"(ssget \"X\" '((0 . 1)))", nullptr, "bad ssget list"},
    {"(ssget \"Z\")", nullptr, "; error: bad ssget mode string"},
    // Window and crossing between points, by the real shapes.
    {NAMES("(ssget \"W\" '(-1 -1) '(11 11))"), "(<A>)"},
    {NAMES("(ssget \"_W\" '(-1 -1) '(25 11))"), "(<A>)"},
    {NAMES("(ssget \"C\" '(-1 -1) '(25 11))"), "(<A> <B>)"},
    {NAMES("(ssget \"_C\" '(25 11) '(-1 -1))"), "(<A> <B>)"},
    {NAMES("(ssget \"C\" '(2 2) '(3 3))"), "(<A>)"},  // inside the box's outline
    {"(ssget \"C\" '(12 2) '(18 3))", "nil"},
    {"(ssget \"C\" '(45 0) '(46 1))", "nil"},  // the cylinder's box, not the cylinder
    {NAMES("(ssget \"C\" '(45 4) '(46 6))"), "(<C>)"},
    {NAMES("(ssget \"W\" '(99 -1) '(111 11))"), "(<I1>)"},
    {NAMES("(ssget \"C\" '(105 5) '(205 6) '((0 . \"INSERT\")))"), "(<I1> <I2>)"},
    {"(ssget \"W\" '(0 0))", nullptr, "bad point argument"},
    // Picks, last, previous, implied.
    {NAMES("(ssget '(5 5 10))"), "(<A>)"},
    {"(ssget '(15 5 10))", "nil"},
    {"(progn (queue-answers \"5,5,10\" \"15,5,10\" \"25,5,10\" \"5,5,10\" \"\")"
     " (sslength (ssget)))",
     "2", "\nSelect objects: 25,5,10\nSelect objects: 5,5,10"},
    {"(progn (queue-answers \"5,5,10\" \"25,5,10\") (sslength (ssget \"_:S\")))", "1"},
    {"(progn (queue-answers \"5,5,10\" \"25,5,10\" \"\")"
     " (ssget '((0 . \"INSERT\"))))",
     "nil"},
    {"(progn (queue-answers \"<Esc>\") (ssget))", nullptr, "Function cancelled"},
    {NAMES("(ssget \"L\")"), "(<I2>)"},
    {"(progn (ssget \"X\" '((0 . \"INSERT\"))) (sslength (ssget \"P\")))", "2"},
    {"(ssget \"_I\")", "nil"},
    {"(progn (sssetfirst nil (ssadd b)) (list (sslength (ssget \"_I\"))"
     " (sslength (cadr (ssgetfirst)))))",
     "(1 1)"},
    // Building sets by hand.
    {"(progn (setq s (ssadd)) (list (type s) (sslength s)))", "(PICKSET 0)"},
    {"(progn (setq s (ssadd a)) (ssadd a s) (ssadd b s) (sslength s))", "2"},
    {"(progn (setq s (ssadd a)) (list (equal (ssmemb a s) a) (ssmemb b s)))", "(T nil)"},
    {"(progn (setq s (ssadd a)) (ssadd b s) (list (eq (ssdel a s) s) (ssdel a s) (sslength s)))",
     "(T nil 1)"},
    {"(progn (setq s (ssget \"X\")) (list (ssname s -1) (ssname s 5) (equal (ssname s 1.0) b)))",
     "(nil nil T)"},
    {"(sslength 5)", nullptr, "bad argument type: lselsetp: 5"},
    {"(ssadd \"a\")", nullptr, "bad argument type: lentityp: \"a\""},
    // How members were selected.
    {"(mapcar 'car (ssnamex (ssget \"W\" '(-1 -1) '(11 11))))", "(2 -1)"},
    {"(car (ssnamex (ssget \"W\" '(-1 -1) '(11 11)) 0))", "(2 <A> 0 -1)"},
    {"(ssnamex (ssadd a))", "((0 <A> 0))"},
    {"(progn (setq d (car (ssnamex (ssget '(5 5 10))))) (list (car d) (nth 3 d)))",
     "(1 (0 (5.0 5.0 10.0)))"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, Selection, testing::ValuesIn(kCases));

}  // namespace
