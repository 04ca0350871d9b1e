// Failing forms: their messages, that evaluation goes on, dynamic bindings
// restored, guards against deep recursion, files and host-defined functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emulator/lisp/interpreter.h"
#include "emulator/lisp/printer.h"

namespace nbemu::lisp::test {
namespace {

class LispErrors : public ::testing::Test {
 protected:
  LispErrors() {
    interp.setOutput([this](const std::string& s) { output += s; });
  }
  Interpreter::EvalResult run(const std::string& text) { return interp.evalText(text, "test.lsp"); }

  Interpreter interp;
  std::string output;
};

TEST_F(LispErrors, MessagesInTheHostsWords) {
  struct Case {
    const char* text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"(+ 1 \"a\")", "; error: bad argument type: numberp: \"a\" (test.lsp line 1)\n"},
      {"(foo 1)", "; error: no function definition: FOO (test.lsp line 1)\n"},
      {"(defun f (a) a) (f)", "; error: too few arguments (test.lsp line 1)\n"},
      {"(defun f (a) a) (f 1 2)", "; error: too many arguments (test.lsp line 1)\n"},
      {"(car)", "; error: too few arguments (test.lsp line 1)\n"},
      {"(/ 1 0)", "; error: divide by zero (test.lsp line 1)\n"},
      {"(/ 1.0 0.0)", "; error: divide by zero (test.lsp line 1)\n"},
      {"(rem 5 0)", "; error: divide by zero (test.lsp line 1)\n"},
      {"(car 5)", "; error: bad argument type: consp: 5 (test.lsp line 1)\n"},
      {"(length '(1 . 2))", "; error: bad argument type: listp: (1 . 2) (test.lsp line 1)\n"},
      {"(strcat \"a\" 1)", "; error: bad argument type: stringp: 1 (test.lsp line 1)\n"},
      {"(itoa 1.5)", "; error: bad argument type: fixnump: 1.5 (test.lsp line 1)\n"},
      {"(< 1 \"a\")", "; error: bad argument type: numberp: \"a\" (test.lsp line 1)\n"},
      {"(setq 5 1)", "; error: bad argument type: symbolp: 5 (test.lsp line 1)\n"},
      {"(sqrt -1)", "; error: function undefined for argument: -1 (test.lsp line 1)\n"},
      {"(1 2)", "; error: bad function: 1 (test.lsp line 1)\n"},
      {"(mapcar 'nofn '(1))", "; error: no function definition: NOFN (test.lsp line 1)\n"},
      {"(rtos 1.0 6 2)", "; error: bad argument value: rtos mode 6 (test.lsp line 1)\n"},
      {"(substr \"abc\" 0)", "; error: bad argument value: positive: 0 (test.lsp line 1)\n"},
      {"(load \"no_such_file\")",
       "; error: LOAD failed: \"no_such_file\": no such file (test.lsp line 1)\n"},
      {"(read \"(1\")", "; error: malformed list on input (test.lsp line 1)\n"},
      {"\n(car '(1 2)", "; error: malformed list on input (test.lsp line 2)\n"},
      {"\"abc", "; error: malformed string on input (test.lsp line 1)\n"},
      {"'", "; error: unexpected end of input (test.lsp line 1)\n"},
      {"'(1 . 2 3)", "; error: misplaced dot on input (test.lsp line 1)\n"},
      {"(. 1)", "; error: misplaced dot on input (test.lsp line 1)\n"},
      {"(list . 1)", "; error: bad argument list: (LIST . 1) (test.lsp line 1)\n"},
  };
  for (const Case& c : cases) {
    Interpreter fresh;
    std::string out;
    fresh.setOutput([&out](const std::string& s) { out += s; });
    EXPECT_FALSE(fresh.evalText(c.text, "test.lsp").ok) << c.text;
    EXPECT_EQ(out, c.message) << c.text;
    EXPECT_EQ(fresh.errorCount(), 1) << c.text;
  }
}

TEST_F(LispErrors, NextTopLevelFormStillRuns) {
  const auto result = run("(setq a 1)\n(car 5)\n)\n(setq b 2)\n(car 6)\n(setq c 3)");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(prin1(result.value), "3");
  EXPECT_EQ(interp.errorCount(), 3);
  EXPECT_EQ(output,
            "; error: bad argument type: consp: 5 (test.lsp line 2)\n"
            "; error: extra right paren on input (test.lsp line 3)\n"
            "; error: bad argument type: consp: 6 (test.lsp line 5)\n");
  EXPECT_EQ(prin1(interp.getVariable("b")), "2");
  interp.resetErrors();
  EXPECT_EQ(interp.errorCount(), 0);
  EXPECT_TRUE(run("(setq d 4)").ok);
}

TEST_F(LispErrors, ErrorStartsItsOwnLineAndNamesTheInnermostForm) {
  run("(defun f (x)\n  (princ \"half\")\n  (+ x\n     \"a\"))\n(f 1)");
  EXPECT_EQ(output, "half\n; error: bad argument type: numberp: \"a\" (test.lsp line 3)\n");
}

TEST_F(LispErrors, DefunLocalsAndParametersAreRestored) {
  run("(setq a 'ga loc 'gloc)\n"
      "(defun f (a / loc) (setq seen (list a loc)) (setq a 8 loc 9))\n"
      "(f 5)\n"
      "(defun g (a / loc) (setq loc 1) (car a))\n"
      "(g 5)");
  EXPECT_EQ(interp.errorCount(), 1);  // g fails; its bindings must still unwind
  EXPECT_EQ(prin1(interp.getVariable("seen")), "(5 nil)");
  EXPECT_EQ(prin1(interp.getVariable("A")), "GA");
  EXPECT_EQ(prin1(interp.getVariable("loc")), "GLOC");
}

TEST_F(LispErrors, DeepRecursionIsAnErrorNotACrash) {
  const auto result = run("(defun r (n) (r (1+ n))) (r 0)");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(output.find("; error: stack overflow"), std::string::npos) << output;
  // The interpreter is whole afterwards, and moderate recursion works.
  EXPECT_EQ(prin1(run("(defun d (n) (if (= n 0) 0 (1+ (d (1- n))))) (d 500)").value), "500");
}

TEST_F(LispErrors, DeeplyNestedInputIsAnError) {
  const auto result = run(std::string(100000, '(') + std::string(100000, ')') + " (setq after 1)");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(output, "; error: input nested too deeply (test.lsp line 1)\n");
}

TEST_F(LispErrors, HugeAndDeepValuesAreComparedPrintedAndFreed) {
  // Far beyond what recursion down the cells could survive.
  constexpr int kSize = 100000;
  Value longList;
  Value deep1;
  Value deep2;
  for (int i = 0; i < kSize; ++i) {
    longList = cons(makeInt(i), longList);
    deep1 = makeList({deep1});
    deep2 = makeList({deep2});
  }
  interp.setVariable("l", longList);
  interp.setVariable("d", deep1);
  interp.setVariable("e", deep2);
  longList = deep1 = deep2 = nil();

  EXPECT_EQ(prin1(run("(list (length l) (equal l (append l nil)) (length (reverse l)))").value),
            "(100000 T 100000)");
  EXPECT_FALSE(run("(equal d e)").ok);
  EXPECT_EQ(output, "; error: equal: list nested too deeply (test.lsp line 1)\n");
  EXPECT_NE(prin1(interp.getVariable("d")).find("(((...)))"), std::string::npos);
  // Dropping the only references frees them without recursing down them.
  interp.setVariable("l", nil());
  interp.setVariable("d", nil());
  interp.setVariable("e", nil());
}

TEST_F(LispErrors, HostFunctionsAndVariables) {
  interp.defineFunction("queue_answer", [](Interpreter&, std::vector<Value>& args) -> Value {
    if (args.empty()) throw LispError("no answer given");
    return args[0];
  });
  interp.defineExternal("nb_demo", [](Interpreter&, std::vector<Value>&) { return t(); });
  EXPECT_TRUE(interp.isDefined("NB_DEMO"));
  EXPECT_EQ(prin1(run("(list (nb_demo) (type nb_demo) (queue_answer 3))").value), "(T EXRXSUBR 3)");
  run("(queue_answer)");
  EXPECT_EQ(output, "; error: no answer given (test.lsp line 1)\n");

  interp.undefine("nb_demo");
  EXPECT_FALSE(interp.isDefined("nb_demo"));
  interp.setVariable("nbkat", makeString("/opt/nb/"));
  EXPECT_EQ(prin1(run("nbKat").value), "\"/opt/nb/\"");
  EXPECT_TRUE(interp.getVariable("never_set").isNil());
}

TEST_F(LispErrors, OutputFunctions) {
  run("(princ \"a\\nb\") (prin1 \"q\") (print 1) (terpri) (princ '(\"s\" 2)) (princ)");
  EXPECT_EQ(output, "a\nb\"q\"\n1 \n(s 2)");
  EXPECT_EQ(interp.errorCount(), 0);
}

TEST_F(LispErrors, FilesLoadRelativeToTheirFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "lisp_load_test";
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "main.lsp") << "(load \"sub/lib\")\n(setq r (twice 21))\n";
  std::ofstream(dir / "sub" / "lib.lsp") << "(defun twice (x) (* 2 x))\n(car 1)\n";

  const auto result = interp.evalFile((dir / "main.lsp").string());
  EXPECT_EQ(prin1(interp.getVariable("r")), "42");
  EXPECT_EQ(interp.errorCount(), 1);  // the library's (car 1), reported with its file
  EXPECT_NE(output.find("lib.lsp line 2)"), std::string::npos) << output;
  EXPECT_FALSE(result.ok);  // the load failed; the next form still ran

  EXPECT_FALSE(interp.evalFile((dir / "missing.lsp").string()).ok);
  EXPECT_NE(output.find("; error: LOAD failed: \""), std::string::npos);
  EXPECT_EQ(prin1(run("(load \"missing\" 'fallback)").value), "FALLBACK");
  fs::remove_all(dir);
}

// A load that fails says why, and an error ends the file where it stands.
TEST_F(LispErrors, LoadFailuresSayWhy) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "lisp_load_failures";
  fs::create_directories(dir / "folder.lsp");
  std::ofstream(dir / "bad.lsp") << "(setq before 1)\n\n(car 1)\n(setq after 1)\n";
  std::ofstream(dir / "open.lsp") << "(setq x 1)\n(setq y (list 1\n";
  std::ofstream(dir / "outer.lsp") << "(load \"bad\")\n";
  struct Case {
    const char* load;
    std::string message;
  };
  const std::string bad = (dir / "bad.lsp").string(), open = (dir / "open.lsp").string();
  const std::vector<Case> cases = {
      {"(load \"none\")", "; error: LOAD failed: \"none\": no such file (test.lsp line 1)\n"},
      {"(load \"folder.lsp\")",
       "; error: LOAD failed: \"folder.lsp\": not a file (test.lsp line 1)\n"},
      {"(load \"bad\")",
       "; error: LOAD failed: \"bad\": bad argument type: consp: 1 (" + bad + " line 3)\n"},
      {"(load \"open\")",
       "; error: LOAD failed: \"open\": malformed list on input (" + open + " line 2)\n"},
      // Through another load: the innermost file's failure.
      {"(load \"outer\")",
       "; error: LOAD failed: \"bad\": bad argument type: consp: 1 (" + bad + " line 3)\n"},
  };
  for (const Case& c : cases) {
    Interpreter fresh;
    std::string out;
    fresh.setOutput([&out](const std::string& s) { out += s; });
    // Loads resolve from the loading script's folder.
    const std::string script = (dir / "test.lsp").string();
    EXPECT_FALSE(fresh.evalText(c.load, script).ok) << c.load;
    std::string expected = c.message;
    if (std::size_t at = expected.find("(test.lsp"); at != std::string::npos)
      expected.replace(at + 1, 8, script);
    EXPECT_EQ(out, expected) << c.load;
    EXPECT_EQ(fresh.errorCount(), 1) << c.load;
  }
  // The file stopped at its error; with a value for failure, load gives it.
  const auto result = run("(load \"" + bad + "\" \"not loaded\")");
  EXPECT_EQ(prin1(result.value), "\"not loaded\"");
  EXPECT_EQ(prin1(interp.getVariable("before")), "1");
  EXPECT_EQ(prin1(interp.getVariable("after")), "nil");
  EXPECT_EQ(interp.errorCount(), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace nbemu::lisp::test
