// Expressions and the prin1 text of their values, one table per group of
// constructs; every row runs in a fresh interpreter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/printer.h"

namespace nbemu::lisp::test {
namespace {

struct Case {
  const char* text;
  const char* expected;  // prin1 of the last form's value
};

void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Interpreter interp;
    std::string output;
    interp.setOutput([&output](const std::string& s) { output += s; });
    const auto result = interp.evalText(c.text, "table.lsp");
    EXPECT_TRUE(result.ok) << c.text << "\n" << output;
    EXPECT_EQ(prin1(result.value), c.expected) << c.text;
  }
}

TEST(LispEval, ReaderLiterals) {
  expectAll({
      {"42", "42"},
      {"-2", "-2"},
      {"+7", "7"},
      {"1.5", "1.5"},
      {".5", "0.5"},
      {"1e3", "1000.0"},
      {"1.", "1.0"},
      {"4294967296", "4294967296.0"},  // too big for an integer
      {"\"a\\\"b\\\\c\\nd\"", "\"a\\\"b\\\\c\\nd\""},
      {"(strlen \"\\e\\t\\r\\101\")", "4"},
      {"(ascii \"\\101\")", "65"},
      {"'abc", "ABC"},
      {"'(a . b)", "(A . B)"},
      {"'(1 2 . 3)", "(1 2 . 3)"},
      {"'(quote x)", "(QUOTE X)"},
      {"''x", "(QUOTE X)"},
      {"nil", "nil"},
      {"T", "T"},
      {"'()", "nil"},
      {"1 ; comment\n 2", "2"},
      {"3 ;| block\n comment |; 4", "4"},
      {"'1+", "1+"},
  });
}

TEST(LispEval, SpecialForms) {
  expectAll({
      {"(setq a 1 b (+ a 1)) (list a b)", "(1 2)"},
      {"(setq)", "nil"},
      {"(defun f (x) (* x 2))", "F"},
      {"(defun f (x) (* x 2)) (f 21)", "42"},
      {"(defun f () 1 2 3) (f)", "3"},
      {"(defun f ()) (f)", "nil"},
      {"((lambda (x y) (+ x y)) 1 2)", "3"},
      {"(mapcar (function (lambda (x) (1+ x))) '(1 2))", "(2 3)"},
      {"(function car)", "CAR"},
      {"(if nil 1 2)", "2"},
      {"(if nil 1)", "nil"},
      {"(if 0 'yes 'no)", "YES"},
      {"(cond ((= 1 2) 'a) ((= 1 1) 'b 'c) (t 'd))", "C"},
      {"(cond (nil 1) (5))", "5"},
      {"(cond (nil 1))", "nil"},
      {"(progn 1 2 3)", "3"},
      {"(setq i 0 s 0) (while (< i 5) (setq s (+ s i) i (1+ i))) s", "10"},
      {"(setq n 0) (repeat 4 (setq n (+ n 2)))", "8"},
      {"(repeat 0 1)", "nil"},
      {"(setq s 0) (foreach x '(1 2 3) (setq s (+ s x)))", "6"},
      {"(setq x 'outer) (foreach x '(1 2) x) x", "OUTER"},
      {"(and 1 2)", "T"},
      {"(and 1 nil)", "nil"},
      {"(and)", "T"},
      {"(or nil 2)", "T"},
      {"(or)", "nil"},
      {"(defun fact (n) (if (< n 2) 1 (* n (fact (1- n))))) (fact 10)", "3628800"},
  });
}

TEST(LispEval, ListFunctions) {
  expectAll({
      {"(car '(1 2 3))", "1"},
      {"(cdr '(1 2 3))", "(2 3)"},
      {"(car nil)", "nil"},
      {"(cadr '(1 2 3))", "2"},
      {"(caddr '(1 2 3))", "3"},
      {"(caar '((1 2) 3))", "1"},
      {"(cdar '((1 2) 3))", "(2)"},
      {"(cddr '(1 2 3))", "(3)"},
      {"(cadar '((1 2) 3))", "2"},
      {"(cdr '(1 . 2))", "2"},
      {"(nth 1 '(a b c))", "B"},
      {"(nth 5 '(a b c))", "nil"},
      {"(last '(1 2 3))", "3"},
      {"(length '(1 2 3))", "3"},
      {"(length nil)", "0"},
      {"(list 1 \"a\" 'b)", "(1 \"a\" B)"},
      {"(cons 1 '(2))", "(1 2)"},
      {"(cons 0 \"3DSOLID\")", "(0 . \"3DSOLID\")"},
      {"(append '(1 2) '(3) nil '(4))", "(1 2 3 4)"},
      {"(append)", "nil"},
      {"(reverse '(1 2 3))", "(3 2 1)"},
      {"(assoc 8 '((0 . \"A\") (8 . \"L\")))", "(8 . \"L\")"},
      {"(assoc \"b\" '((\"a\" 1) (\"b\" 2)))", "(\"b\" 2)"},
      {"(assoc 9 '((0 . 1)))", "nil"},
      {"(member 2 '(1 2 3))", "(2 3)"},
      {"(member 9 '(1 2 3))", "nil"},
      {"(subst 'x 1 '(1 (1 2) 3))", "(X (X 2) 3)"},
      {"(mapcar '+ '(1 2 3) '(10 20))", "(11 22)"},
      {"(mapcar 'car '((1) (2)))", "(1 2)"},
      {"(mapcar '(lambda (x) (* x x)) '(2 3))", "(4 9)"},
      {"(apply '+ '(1 2 3))", "6"},
      {"(apply (lambda (a b) (list b a)) '(1 2))", "(2 1)"},
  });
}

TEST(LispEval, Arithmetic) {
  expectAll({
      {"(+ 1 2 3)", "6"},
      {"(+ 1 2.5)", "3.5"},
      {"(+)", "0"},
      {"(- 10 3 2)", "5"},
      {"(- 5)", "-5"},
      {"(* 2 3 4)", "24"},
      {"(* 2 0.5)", "1.0"},
      {"(/ 7 2)", "3"},
      {"(/ -7 2)", "-3"},
      {"(/ 7 2.0)", "3.5"},
      {"(+ 2147483647 1)", "-2147483648"},  // wraps as the host's integers do
      {"(* 65536 65536)", "0"},
      {"(/ -2147483648 -1)", "-2147483648"},
      {"(1+ 2147483647)", "-2147483648"},
      {"(1- 0)", "-1"},
      {"(abs -3)", "3"},
      {"(abs -2.5)", "2.5"},
      {"(sqrt 16)", "4.0"},
      {"(sin 0)", "0.0"},
      {"(cos 0)", "1.0"},
      {"(cos (/ pi 2))", "6.123233995736766e-17"},
      {"(atan 1 1)", "0.7853981633974483"},
      {"(atan 0)", "0.0"},
      {"(expt 2 10)", "1024"},
      {"(expt 2 0.5)", "1.4142135623730951"},
      {"(expt 2.0 3)", "8.0"},
      {"(exp 0)", "1.0"},
      {"(log 1)", "0.0"},
      {"(fix 3.7)", "3"},
      {"(fix -3.7)", "-3"},
      {"(fix 1e20)", "1.0e+20"},
      {"(float 3)", "3.0"},
      {"(rem 7 3)", "1"},
      {"(rem -7 3)", "-1"},
      {"(rem 7.5 2)", "1.5"},
      {"(max 1 5 3)", "5"},
      {"(max 1 2.0)", "2.0"},
      {"(min 4 -2 7)", "-2"},
      {"pi", "3.141592653589793"},
  });
}

TEST(LispEval, ComparisonsAndPredicates) {
  expectAll({
      {"(= 1 1.0)", "T"},
      {"(= 1 1 2)", "nil"},
      {"(= \"a\" \"a\")", "T"},
      {"(/= 1 2)", "T"},
      {"(/= 1 1)", "nil"},
      {"(< 1 2 3)", "T"},
      {"(< 1 3 2)", "nil"},
      {"(> 3 2.5)", "T"},
      {"(<= 2 2 3)", "T"},
      {"(>= 1 2)", "nil"},
      {"(< \"abc\" \"abd\")", "T"},
      {"(eq 'a 'A)", "T"},
      {"(eq '(1) '(1))", "nil"},
      {"(setq l '(1)) (eq l l)", "T"},
      {"(equal '(1 (2 \"x\")) '(1 (2 \"x\")))", "T"},
      {"(equal 1.0 1.05 0.1)", "T"},
      {"(equal '(1.0 2.0) '(1.01 2.0) 0.1)", "T"},
      {"(equal 1.0 1.5 0.1)", "nil"},
      {"(equal \"a\" \"A\")", "nil"},
      {"(not nil)", "T"},
      {"(null '(1))", "nil"},
      {"(atom 'a)", "T"},
      {"(atom '(1))", "nil"},
      {"(listp nil)", "T"},
      {"(numberp 1.5)", "T"},
      {"(numberp \"1\")", "nil"},
      {"(minusp -1)", "T"},
      {"(zerop 0.0)", "T"},
      {"(boundp 'pi)", "T"},
      {"(boundp 'unset_var)", "nil"},
  });
}

TEST(LispEval, Strings) {
  expectAll({
      {"(strcat \"a\" \"b\" \"c\")", "\"abc\""},
      {"(strcat)", "\"\""},
      {"(strlen \"hello\")", "5"},
      {"(substr \"hello\" 2 3)", "\"ell\""},
      {"(substr \"hello\" 3)", "\"llo\""},
      {"(substr \"hello\" 9)", "\"\""},
      {"(strcase \"aBc\")", "\"ABC\""},
      {"(strcase \"aBc\" T)", "\"abc\""},
      {"(itoa -12)", "\"-12\""},
      {"(atoi \"42abc\")", "42"},
      {"(atoi \"x\")", "0"},
      {"(atof \"1.5e2x\")", "150.0"},
      {"(atof \"inf\")", "0.0"},
      {"(chr 65)", "\"A\""},
      {"(ascii \"A\")", "65"},
      {"(ascii \"\")", "0"},
      {"(rtos 3.14159)", "\"3.1416\""},
      {"(rtos 2.5 2 0)", "\"3\""},  // halves round away from zero
      {"(rtos -2.5 2 0)", "\"-3\""},
      {"(rtos 0.125 2 2)", "\"0.13\""},
      {"(rtos 3 2 2)", "\"3.00\""},
      {"(rtos -0.00001 2 4)", "\"0.0000\""},
      {"(rtos 3.14159 1 4)", "\"3.1416E+00\""},
      {"(rtos 9.99996 1 4)", "\"1.0000E+01\""},
      {"(rtos -0.00123 1 2)", "\"-1.23E-03\""},
      {"(rtos 0 1 2)", "\"0.00E+00\""},
      {"(rtos 4.9e-324 1 1)", "\"4.9E-324\""},
  });
}

TEST(LispEval, SystemFunctions) {
  expectAll({
      {"(type 1)", "INT"},
      {"(type 1.0)", "REAL"},
      {"(type \"s\")", "STR"},
      {"(type 'a)", "SYM"},
      {"(type T)", "SYM"},
      {"(type '(1))", "LIST"},
      {"(type car)", "SUBR"},
      {"(defun f () 1) (type f)", "USUBR"},
      {"(type nil)", "nil"},
      {"(read \"(1 . \\\"a\\\")\")", "(1 . \"a\")"},
      {"(read \"\")", "nil"},
      {"(eval '(+ 1 2))", "3"},
      {"(set 'q 5) q", "5"},
      {"(princ)", ""},
      {"(prin1 \"x\")", "\"x\""},
  });
}

}  // namespace
}  // namespace nbemu::lisp::test
