// getvar and setvar over the host's table, and the host's behaviour that
// follows a variable: the pick aperture, command echo, units, the UCS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/host_session.h"

namespace {

struct Case {
  const char* text;
  const char* value;
};

TEST(SystemVariables, TypesDefaultsAndSetting) {
  const std::vector<Case> cases = {
      {"(getvar \"OSMODE\")", "0"},
      {"(getvar \"osmode\")", "0"},
      {"(getvar \"CLAYER\")", "\"0\""},
      {"(getvar \"TEXTSIZE\")", "0.2"},
      {"(getvar \"UCSORG\")", "(0.0 0.0 0.0)"},
      {"(getvar \"UCSXDIR\")", "(1.0 0.0 0.0)"},
      {"(getvar \"WORLDUCS\")", "1"},
      {"(getvar \"LUNITS\")", "2"},
      {"(getvar \"ACADVER\")", "\"14.0\""},
      {"(getvar \"NO_SUCH_VARIABLE\")", "nil"},
      {"(setvar \"OSMODE\" 33)", "33"},
      {"(setvar \"OSMODE\" 33) (getvar \"OSMODE\")", "33"},
      {"(setvar \"OsMode\" 4) (getvar \"osmODE\")", "4"},
      {"(list (getvar \"osmod\") (getvar \"osmodes\"))", "(nil nil)"},
      {"(setvar \"TEXTSIZE\" 3)", "3.0"},  // an integer is taken as a real
      {"(setvar \"LASTPOINT\" '(1 2))", "(1.0 2.0 0.0)"},
      {"(setvar \"MODEMACRO\" \"x\")", "\"x\""},
      {"(setvar \"ERRNO\" 0)", "0"},
      {"(type (getvar \"CDATE\"))", "REAL"},
      {"(> (getvar \"DATE\") 2451544.5)", "T"},  // after 2000
      {"(type (getvar \"MILLISECS\"))", "INT"},
      {"(strcat (getvar \"DWGPREFIX\") (getvar \"DWGNAME\")) (getvar \"DWGNAME\")",
       "\"Drawing1.dwg\""},
  };
  for (const Case& c : cases) {
    nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
    EXPECT_EQ(host.prin1(c.text), c.value) << c.text;
  }
}

// One message for an unknown name, a read-only variable, a wrong type and a
// value out of range; ERRNO tells the last two apart.
TEST(SystemVariables, RefusalsInTheHostsWords) {
  const std::vector<Case> cases = {
      {"(setvar \"NOSUCH\" 1)", "; error: AutoCAD variable setting rejected: \"NOSUCH\" 1"},
      {"(setvar \"DWGNAME\" \"a.dwg\")",
       "; error: AutoCAD variable setting rejected: \"DWGNAME\" \"a.dwg\""},
      {"(setvar \"cmdecho\" nil)", "; error: AutoCAD variable setting rejected: \"cmdecho\" nil"},
      {"(setvar \"CMDECHO\" 2)", "; error: AutoCAD variable setting rejected: \"CMDECHO\" 2"},
      {"(setvar \"OSMODE\" 1.0)", "; error: AutoCAD variable setting rejected: \"OSMODE\" 1.0"},
      {"(setvar \"CLAYER\" 0)", "; error: AutoCAD variable setting rejected: \"CLAYER\" 0"},
      {"(getvar 'osmode)", "; error: bad argument type: stringp: OSMODE"},
  };
  for (const Case& c : cases) {
    nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
    EXPECT_FALSE(host.session().lisp().evalText(c.text, "t.lsp").ok) << c.text;
    EXPECT_EQ(host.printed(), std::string(c.value) + " (t.lsp line 1)\n") << c.text;
  }
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  host.session().lisp().evalText("(setvar \"WORLDUCS\" 0)", "t.lsp");
  EXPECT_EQ(host.prin1("(getvar \"ERRNO\")"), "20");
  host.session().lisp().evalText("(setvar \"PICKBOX\" 99)", "t.lsp");
  EXPECT_EQ(host.prin1("(getvar \"ERRNO\")"), "22");
  EXPECT_EQ(host.prin1("(list (entlast) (getvar \"ERRNO\"))"), "(nil 10)");
  EXPECT_EQ(host.prin1("(list (nentselp '(5 5 5)) (getvar \"ERRNO\"))"), "(nil 7)");
}

TEST(SystemVariables, PickboxIsThePickAperture) {
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  EXPECT_EQ(host.prin1("(getvar \"PICKBOX\")"), "3");
  EXPECT_EQ(host.prin1("(host-setting \"aperture\")"), "0.1");
  host.eval("(setvar \"PICKBOX\" 30)");
  EXPECT_DOUBLE_EQ(host.session().display().aperture(), 1.0);
  host.eval("(host-setting \"aperture\" 0.5)");
  EXPECT_EQ(host.prin1("(getvar \"APERTURE\")"), "15");
  // A pick 0.5 from a box's edge meets it only with the larger aperture.
  host.eval("(command \"_.BOX\" '(0 0 0) '(10 10 10))");
  host.eval("(setvar \"PICKBOX\" 3)");
  EXPECT_EQ(host.prin1("(nentselp '(5 -0.5 10))"), "nil");
  host.eval("(setvar \"PICKBOX\" 30)");
  EXPECT_NE(host.prin1("(nentselp '(5 -0.5 10))"), "nil");
}

TEST(SystemVariables, UnitsAreTheNumberFunctionsDefaults) {
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  host.eval("(setvar \"LUNITS\" 4) (setvar \"LUPREC\" 2)");
  EXPECT_EQ(host.prin1("(rtos 17.5)"), "\"1'-5 1/2\\\"\"");
  EXPECT_EQ(host.prin1("(distof \"1'-5 1/2\\\"\")"), "17.5");
  host.eval("(setvar \"AUNITS\" 1) (setvar \"AUPREC\" 4)");
  EXPECT_EQ(host.prin1("(angtos (/ pi 4))"), "\"45d0'0\\\"\"");
  EXPECT_EQ(host.prin1("(rtos 17.5 2 1)"), "\"17.5\"");  // given ones still win
}

TEST(SystemVariables, UcsVariablesFollowTheCurrentUcs) {
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  host.eval("(command \"_.UCS\" \"_3p\" '(10 0 0) '(10 5 0) '(0 0 0))");
  EXPECT_EQ(host.prin1("(getvar \"UCSORG\")"), "(10.0 0.0 0.0)");
  EXPECT_EQ(host.prin1("(getvar \"UCSXDIR\")"), "(0.0 1.0 0.0)");
  EXPECT_EQ(host.prin1("(getvar \"UCSYDIR\")"), "(-1.0 0.0 0.0)");
  EXPECT_EQ(host.prin1("(getvar \"WORLDUCS\")"), "0");
  host.eval("(command \"_.UCS\" \"_w\")");
  EXPECT_EQ(host.prin1("(getvar \"WORLDUCS\")"), "1");
}

TEST(SystemVariables, CmdechoShowsCommandsAndTheirAnswers) {
  nbtest::HostSession host(nbtest::Build::kR14, /*load=*/false);
  host.eval("(command \"_.BOX\" '(0 0 0) '(1 1 1))");
  EXPECT_EQ(host.printed().find("BOX"), std::string::npos);
  host.clearPrinted();
  host.eval("(setvar \"CMDECHO\" 1) (command \"_.BOX\" '(0 0 0) '(1 1 1))");
  EXPECT_NE(host.printed().find("Command: _.BOX"), std::string::npos) << host.printed();
  EXPECT_NE(host.printed().find("0,0,0"), std::string::npos) << host.printed();
}

}  // namespace
