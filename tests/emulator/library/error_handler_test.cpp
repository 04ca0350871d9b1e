// *error*: the host calls it with the message of every error, where the
// error happened, and an interrupt ends evaluation as Esc does.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/host_session.h"

namespace {

struct Case {
  const char* failing;
  const char* message;
};

TEST(ErrorHandler, CalledWithTheMessageOfEveryError) {
  const Case cases[] = {
      {"(car 1)", "bad argument type: consp: 1"},
      {"(nofunction)", "no function definition: NOFUNCTION"},
      {"(exit)", "quit / exit abort"},
      {"(setvar \"DWGNAME\" 1)", "AutoCAD variable setting rejected: \"DWGNAME\" 1"},
      {"(vla-get-name x)", "VLA-GET-NAME is not available in this host"},
      {"(/ 1 0)", "divide by zero"},
  };
  for (const Case& c : cases) {
    nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
    host.eval("(defun *error* (msg) (princ (strcat \"\\n[\" msg \"]\")) (princ))");
    host.clearPrinted();
    EXPECT_FALSE(host.session().lisp().evalText(c.failing, "t.lsp").ok) << c.failing;
    EXPECT_EQ(host.printed(), std::string("\n[") + c.message + "]") << c.failing;
    EXPECT_EQ(host.session().lisp().errorCount(), 1) << c.failing;
  }
}

// The usual pattern: *error* a local of the command, restoring what the
// command changed from the command's own locals.
TEST(ErrorHandler, ALocalHandlerSeesTheFailingCommandsVariables) {
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  host.eval(
      "(defun c:cmd (/ *error* old)"
      "  (defun *error* (msg) (setvar \"OSMODE\" old) (princ (strcat \"\\nrestored: \" msg)))"
      "  (setq old (getvar \"OSMODE\"))"
      "  (setvar \"OSMODE\" 0)"
      "  (car 'oops))"
      "(setvar \"OSMODE\" 37)");
  host.clearPrinted();
  EXPECT_FALSE(host.session().lisp().evalText("(c:cmd)", "t.lsp").ok);
  EXPECT_EQ(host.printed(), "\nrestored: bad argument type: consp: OOPS");
  EXPECT_EQ(host.prin1("(getvar \"OSMODE\")"), "37");
  EXPECT_EQ(host.prin1("*error*"), "nil");  // the local is gone again
}

TEST(ErrorHandler, NotCalledInsideACatchNorForItsOwnErrors) {
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  host.eval("(defun *error* (msg) (princ \"handler\") (car 5))");
  host.clearPrinted();
  EXPECT_EQ(host.prin1("(vl-catch-all-error-p (vl-catch-all-apply 'car '(1)))"), "T");
  EXPECT_EQ(host.printed(), "");
  EXPECT_FALSE(host.session().lisp().evalText("(car 1)", "t.lsp").ok);
  // The handler's own error is reported plainly, not handed to it again.
  EXPECT_EQ(host.printed(), "handler\n; error: bad argument type: consp: 5 (test line 1)\n");
  EXPECT_EQ(host.session().lisp().errorCount(), 1);
}

TEST(ErrorHandler, AnInterruptCancelsEvaluationAsEsc) {
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  volatile std::sig_atomic_t flag = 0;
  host.session().lisp().setInterruptFlag(&flag);
  host.eval("(defun *error* (msg) (princ (strcat \"[\" msg \"]\")) (princ))");
  host.eval("(setq n 0)");
  host.session().lisp().defineFunction(
      "raise-interrupt", [&flag](nbemu::lisp::Interpreter&, std::vector<nbemu::lisp::Value>&) {
        flag = 1;
        return nbemu::lisp::Value();
      });
  host.clearPrinted();
  // An endless loop ends at the next step after the interrupt.
  EXPECT_FALSE(host.session()
                   .lisp()
                   .evalText("(while t (setq n (1+ n)) (if (= n 5) (raise-interrupt)))", "t.lsp")
                   .ok);
  EXPECT_EQ(host.printed(), "[Function cancelled]");
  EXPECT_EQ(host.prin1("n"), "5");
  EXPECT_EQ(flag, 0);
  host.session().lisp().setInterruptFlag(nullptr);
}

}  // namespace
