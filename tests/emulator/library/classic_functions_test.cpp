// The classic functions by value: each row is evaluated in a fresh host
// and its value compared as prin1 prints it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/host_session.h"

namespace {

struct Case {
  const char* text;
  const char* value;
};

void expectValues(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
    EXPECT_EQ(host.prin1(c.text), c.value) << c.text;
  }
}

TEST(ClassicFunctions, BitsAndIntegers) {
  expectValues({
      {"(logand 7 12 5)", "4"},
      {"(logior 1 4 8)", "13"},
      {"(logand)", "-1"},
      {"(lsh 2 3)", "16"},
      {"(lsh 16 -3)", "2"},
      {"(lsh 1 32)", "0"},
      {"(lsh -1 -28)", "15"},
      {"(~ 5)", "-6"},
      {"(boole 1 12 5)", "4"},  // and
      {"(boole 6 6 5)", "3"},   // xor
      {"(boole 7 6 5)", "7"},   // or
      {"(boole 8 6 5)", "-8"},  // nor
      {"(gcd 81 57)", "3"},
  });
}

TEST(ClassicFunctions, VlLists) {
  expectValues({
      {"(vl-remove-if 'minusp '(1 -2 3 -4))", "(1 3)"},
      {"(vl-remove-if-not 'minusp '(1 -2 3 -4))", "(-2 -4)"},
      {"(vl-sort '(3 2 1 3) '<)", "(1 2 3)"},
      {"(vl-sort '(\"b\" \"a\" \"b\") (function (lambda (a b) (< a b))))", "(\"a\" \"b\" \"b\")"},
      {"(vl-sort '((2 x) (1 y) (2 z)) (function (lambda (a b) (< (car a) (car b)))))",
       "((1 Y) (2 X) (2 Z))"},
      {"(vl-sort-i '(30 10 20) '<)", "(1 2 0)"},
      {"(vl-sort nil '<)", "nil"},
      {"(vl-position 'c '(a b c))", "2"},
      {"(vl-position \"b\" '(\"a\" \"b\"))", "1"},
      {"(vl-position 'z '(a b))", "nil"},
      {"(vl-remove 2 '(1 2 3 2))", "(1 3)"},
      {"(vl-member-if 'minusp '(1 -2 3))", "(-2 3)"},
      {"(vl-some '= '(1 2) '(3 2))", "T"},
      {"(vl-every 'numberp '(1 2.0))", "T"},
      {"(vl-list* 1 2 '(3))", "(1 2 3)"},
      {"(vl-list-length '(1 . 2))", "nil"},
      {"(acad_strlsort '(\"Jan\" \"feb\" \"Mar\"))", "(\"feb\" \"Jan\" \"Mar\")"},
      {"(acad_strlsort '(\"a\" 1))", "nil"},
      {"(vl-load-com)", "nil"},
  });
}

TEST(ClassicFunctions, VlStrings) {
  expectValues({
      {"(vl-string-search \"lo\" \"hello lo\")", "3"},
      {"(vl-string-search \"lo\" \"hello lo\" 4)", "6"},
      {"(vl-string-search \"x\" \"abc\")", "nil"},
      {"(vl-string-subst \"Z\" \"b\" \"abcb\")", "\"aZcb\""},
      {"(vl-string-trim \" \" \"  a b  \")", "\"a b\""},
      {"(vl-string-left-trim \"0\" \"007\")", "\"7\""},
      {"(vl-string-right-trim \" \" \"   \")", "\"\""},
      {"(vl-string-translate \"abc\" \"xyz\" \"aabbcc\")", "\"xxyyzz\""},
      {"(vl-string-position (ascii \"c\") \"abcabc\")", "2"},
      {"(vl-string-position (ascii \"c\") \"abcabc\" nil t)", "5"},
      {"(vl-string->list \"AB\")", "(65 66)"},
      {"(vl-list->string '(72 105))", "\"Hi\""},
      {"(vl-string-mismatch \"abcd\" \"abxx\")", "2"},
      {"(vl-princ-to-string '(1 \"a\"))", "\"(1 a)\""},
      {"(vl-prin1-to-string \"a\")", "\"\\\"a\\\"\""},
      {"(vl-symbol-name 'abc)", "\"ABC\""},
  });
}

TEST(ClassicFunctions, Geometry) {
  expectValues({
      {"(angle '(1 1) '(2 2))", "0.7853981633974483"},
      {"(angle '(0 0) '(0 -1))", "4.71238898038469"},
      {"(distance '(0 0 0) '(3 4 12))", "13.0"},
      {"(distance '(0 0) '(3 4 12))", "5.0"},  // a 2D point measures in the plane
      {"(polar '(1 1 5) 0 2)", "(3.0 1.0 5.0)"},
      {"(polar '(1 1) pi 1)", "(0.0 1.0000000000000002)"},
      {"(inters '(1.0 1.0) '(9.0 9.0) '(4.0 1.0) '(4.0 2.0))", "nil"},
      {"(inters '(1.0 1.0) '(9.0 9.0) '(4.0 1.0) '(4.0 2.0) nil)", "(4.0 4.0)"},
      {"(inters '(0 0 0) '(100 100 0) '(100 0 0) '(0 100 0))", "(50.0 50.0 0.0)"},
      {"(inters '(0 0 0) '(1 0 0) '(0 1 1) '(1 1 1) nil)", "nil"},  // skew
      {"(inters '(0 0 0) '(1 0 0) '(0 1 0) '(1 1 0) nil)", "nil"},  // parallel
      {"(inters '(0 0 0) '(0 0 0) '(0 1 0) '(1 1 0) nil)", "nil"},  // no line
  });
}

TEST(ClassicFunctions, TransInEveryForm) {
  expectValues({
      {"(trans '(1 2 3) 0 1)", "(1.0 2.0 3.0)"},
      {"(trans '(1 2 3) 0 2)", "(1.0 2.0 3.0)"},
      {"(trans '(1 2 3) 0 '(0 0 1))", "(1.0 2.0 3.0)"},
      {"(trans '(1 0 0) '(1 0 0) 0)", "(0.0 1.0 0.0)"},  // the arbitrary axis rule
      {"(command \"_.UCS\" \"_3p\" '(10 0 0) '(10 5 0) '(0 0 0)) (trans '(0 0 0) 1 0)",
       "(10.0 0.0 0.0)"},
      {"(command \"_.UCS\" \"_3p\" '(10 0 0) '(10 5 0) '(0 0 0)) (trans '(1 0 0) 1 0 T)",
       "(0.0 1.0 0.0)"},
      {"(command \"_.UCS\" \"_3p\" '(10 0 0) '(10 5 0) '(0 0 0)) (trans '(10 1 0) 0 1)",
       "(1.0 0.0 0.0)"},
      {"(command \"_.BOX\" '(0 0 0) '(1 1 1)) (trans '(1 2 3) (entlast) 0)", "(1.0 2.0 3.0)"},
  });
}

TEST(ClassicFunctions, UnitsInEveryMode) {
  expectValues({
      {"(rtos 17.5 1 4)", "\"1.7500E+01\""},
      {"(rtos 17.5 2 2)", "\"17.50\""},
      {"(rtos 17.5 3 2)", "\"1'-5.50\\\"\""},
      {"(rtos 17.5 4 2)", "\"1'-5 1/2\\\"\""},
      {"(rtos 17.5 5 2)", "\"17 1/2\""},
      {"(rtos 24.0 4 2)", "\"2'\""},
      {"(rtos 5.25 4 2)", "\"5 1/4\\\"\""},
      {"(rtos -17.5 3 1)", "\"-1'-5.5\\\"\""},
      {"(rtos 17.5)", "\"17.5000\""},
      {"(angtos (/ pi 4) 0 2)", "\"45.00\""},
      {"(angtos (/ pi 4) 1 4)", "\"45d0'0\\\"\""},
      {"(angtos 0.5 1 4)", "\"28d38'52\\\"\""},
      {"(angtos pi 2 1)", "\"200.0g\""},
      {"(angtos 1.0 3 3)", "\"1.000r\""},
      {"(angtos (/ pi 4) 4 0)", "\"N 45d E\""},
      {"(angtos (* pi 1.25) 4 2)", "\"S 45d0' W\""},
      {"(angtos (- (/ pi 2)))", "\"270\""},
      {"(distof \"1.7500E+01\" 1)", "17.5"},
      {"(distof \"17.50\" 2)", "17.5"},
      {"(distof \"1'-5.50\\\"\" 3)", "17.5"},
      {"(distof \"1'-5 1/2\\\"\" 4)", "17.5"},
      {"(distof \"17 1/2\" 5)", "17.5"},
      {"(distof \"abc\" 2)", "nil"},
      {"(angtof \"45\" 0)", "0.7853981633974483"},
      {"(angtof \"45d30'0\\\"\" 1)", "0.7941248096574199"},
      {"(angtof \"200g\" 2)", "3.141592653589793"},
      {"(angtof \"1r\" 3)", "1.0"},
      {"(angtof \"N 45d E\" 4)", "0.7853981633974483"},
      {"(angtof \"S 45d W\" 4)", "3.9269908169872414"},
      {"(angtof \"x\" 0)", "nil"},
  });
}

TEST(ClassicFunctions, CatchingAndLeaving) {
  expectValues({
      {"(vl-catch-all-apply '+ '(1 2))", "3"},
      {"(type (vl-catch-all-apply '/ '(1 0)))", "VL-CATCH-ALL-APPLY-ERROR"},
      {"(vl-catch-all-error-message (vl-catch-all-apply '/ '(1 0)))", "\"divide by zero\""},
      {"(vl-catch-all-error-p (vl-catch-all-apply 'car '(5)))", "T"},
      {"(vl-catch-all-error-p 3)", "nil"},
      {"(vl-catch-all-error-message (vl-catch-all-apply 'exit nil))", "\"quit / exit abort\""},
      {"(vl-catch-all-apply 'vla-get-name '(1))", "#<%catch-all-apply-error%>"},
      {"(setenv \"NB_LIBRARY_TEST\" \"on\") (getenv \"NB_LIBRARY_TEST\")", "\"on\""},
      {"(getenv \"NB_LIBRARY_TEST_UNSET\")", "nil"},
  });
}

// A bad argument fails in the host's words.
TEST(ClassicFunctions, BadArgumentsInTheHostsWords) {
  const std::vector<Case> cases = {
      {"(logand 1.5)", "; error: bad argument type: fixnump: 1.5"},
      {"(angle '(0 0) nil)", "; error: bad argument type: pointp: nil"},
      {"(polar '(0 0) nil 1)", "; error: bad argument type: numberp: nil"},
      {"(vl-string-search 1 \"a\")", "; error: bad argument type: stringp: 1"},
      {"(vl-sort 5 '<)", "; error: bad argument type: listp: 5"},
      {"(trans '(0 0 0) 7 0)", "; error: bad argument value: trans: no coordinate system 7"},
      {"(rtos 1.0 6)", "; error: bad argument value: rtos mode 6"},
      {"(vla-get-layers doc)", "; error: VLA-GET-LAYERS is not available in this host"},
      {"(vlax-for x coll (princ x))", "; error: VLAX-FOR is not available in this host"},
      {"(load_dialog \"a.dcl\")", "; error: LOAD_DIALOG is not available in this host"},
      {"(mapcar 'vlr-remove '(1))", "; error: VLR-REMOVE is not available in this host"},
      {"(exit)", "; error: quit / exit abort"},
      {"(quit)", "; error: quit / exit abort"},
  };
  for (const Case& c : cases) {
    nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
    EXPECT_FALSE(host.session().lisp().evalText(c.text, "t.lsp").ok) << c.text;
    EXPECT_EQ(host.printed(), std::string(c.value) + " (t.lsp line 1)\n") << c.text;
  }
}

TEST(ClassicFunctions, PromptAndAlertOnTheCommandLine) {
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  EXPECT_EQ(host.prin1("(prompt \"\\nPick a face: \")"), "nil");
  EXPECT_EQ(host.printed(), "\nPick a face: ");
  EXPECT_EQ(host.prin1("(alert \"Done\")"), "nil");
  ASSERT_EQ(host.session().transcript().alerts().size(), 1u);
  EXPECT_EQ(host.session().transcript().alerts()[0], "Done");
  EXPECT_EQ(host.prin1("(list (textscr) (graphscr))"), "(nil nil)");
}

TEST(ClassicFunctions, StartappIsRefusedAndNothingRuns) {
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  const std::string marker = testing::TempDir() + "nb_startapp_marker";
  std::remove(marker.c_str());
  EXPECT_EQ(host.prin1("(startapp \"touch\" \"" + marker + "\")"), "nil");
  EXPECT_NE(host.printed().find("startapp refused: this host does not start programs"),
            std::string::npos);
  EXPECT_FALSE(std::ifstream(marker).good());
}

}  // namespace
