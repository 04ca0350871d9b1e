// A text evaluated again behaves as if read anew: its quoted lists and
// strings are new objects each time, one reading shares them among its own
// runs, and errors and their lines come out the same.
#include <gtest/gtest.h>

#include <string>

#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/printer.h"

namespace nbemu::lisp::test {
namespace {

struct Case {
  const char* repeated;  // evaluated `times` times
  int times;
  const char* probe;     // evaluated after
  const char* expected;  // prin1 of the probe's value
};

TEST(LispRepeatedText, BehavesAsReadAnew) {
  const Case cases[] = {
      // Each evaluation's quoted list is its own; equal, not eq.
      {"(setq l (cons '(1 2) l))", 2, "(list (eq (car l) (cadr l)) (equal (car l) (cadr l)))",
       "(nil T)"},
      {"(setq l (cons (quote (1 2)) l))", 2, "(eq (car l) (cadr l))", "nil"},
      {"(setq s (cons \"ab\" s))", 2, "(eq (car s) (cadr s))", "nil"},
      // Within one evaluation the literal is one object, as read once.
      {"(repeat 2 (setq m (cons '(1) m)))", 2,
       "(list (eq (nth 0 m) (nth 1 m)) (eq (nth 1 m) (nth 2 m)))", "(T nil)"},
      {"(setq d (cons '(a . b) d))", 3, "(list (length d) (eq (car d) (caddr d)) (cdar d))",
       "(3 nil B)"},
      {"(defun f (x) (* x 2))", 2, "(f 4)", "8"},
      {"(setq n (1+ (if n n 0)))", 3, "n", "3"},
      {"(setq g (lambda (x) (list x)))", 2, "(g 1)", "(1)"},
      // Errors, read errors included, and the lines they name.
      {"(car 1)", 2, "1", "1"},
      {"1\n(car 1)", 2, "2", "2"},
      {"(+ 1 2))", 2, "3", "3"},
      {"(+ 1", 2, "4", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeated);
    Interpreter interp;
    std::string output;
    interp.setOutput([&output](const std::string& s) { output += s; });
    std::string first;
    Interpreter::EvalResult firstResult;
    for (int i = 0; i < c.times; ++i) {
      output.clear();
      const auto result = interp.evalText(c.repeated, "typed");
      if (i == 0) {
        first = output;
        firstResult = result;
      } else {
        EXPECT_EQ(output, first) << "evaluation " << i + 1;
        EXPECT_EQ(result.ok, firstResult.ok) << "evaluation " << i + 1;
      }
    }
    EXPECT_EQ(prin1(interp.evalText(c.probe, "probe").value), c.expected);
  }
}

// The same text from another source names that source in its errors.
TEST(LispRepeatedText, ErrorsNameTheSourceOfEachEvaluation) {
  Interpreter interp;
  std::string output;
  interp.setOutput([&output](const std::string& s) { output += s; });
  interp.evalText("(car 1)", "one");
  interp.evalText("(car 1)", "two");
  interp.evalText("(car 1)", "one");
  EXPECT_EQ(output,
            "; error: bad argument type: consp: 1 (one line 1)\n"
            "; error: bad argument type: consp: 1 (two line 1)\n"
            "; error: bad argument type: consp: 1 (one line 1)\n");
  EXPECT_EQ(interp.errorCount(), 3);
}

}  // namespace
}  // namespace nbemu::lisp::test
