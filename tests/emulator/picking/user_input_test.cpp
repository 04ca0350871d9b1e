// initget and the user-input functions, driven as scripts drive them: the
// value, and what the command line shows.
#include <gtest/gtest.h>

#include <string>

#include "emulator/lisp/printer.h"
#include "host/ads.h"
#include "tests/emulator/picking/picking_drawing.h"

namespace {

struct Case {
  const char* script;
  const char* value;  // prin1; null: the script fails with shown
  const char* shown;  // in the transcript ("" for nothing to check)
};

class UserInput : public testing::TestWithParam<Case> {};

TEST_P(UserInput, AnswersAsTheHost) {
  picktest::Drawing d;
  d.addBox();
  const Case& c = GetParam();
  auto result = d.session.lisp().evalText(c.script, "test");
  const std::string& shown = d.session.transcript().text();
  if (c.value) {
    EXPECT_TRUE(result.ok) << shown;
    EXPECT_EQ(nbemu::lisp::prin1(result.value), c.value) << shown;
  } else {
    EXPECT_FALSE(result.ok) << shown;
  }
  EXPECT_NE(shown.find(c.shown), std::string::npos) << c.script << "\n" << shown;
}

const Case kCases[] = {
    // Numbers: refused answers are asked again with the host's message.
    {R"((queue-answers "12") (getint "\nN: "))", "12", "\nN: 12"},
    {R"((queue-answers "1.5" "x" "7") (getint))", "7", "Requires an integer value."},
    {R"((queue-answers "40000" "3") (getint))", "3",
     "Requires an integer between -32768 and 32767."},
    {R"((queue-answers "") (getint))", "nil", ""},
    {R"((queue-answers "2.5") (getreal))", "2.5", ""},
    {R"((queue-answers "abc" "1") (getreal))", "1.0", "Requires numeric value."},
    {R"((initget 2) (queue-answers "0" "5") (getint))", "5", "Value must be nonzero."},
    {R"((initget 4) (queue-answers "-2" "0") (getreal))", "0.0", "Value must be positive."},
    {R"((initget 1) (queue-answers "" "4") (getint "\nN: "))", "4", "\nN: \nN: 4"},
    // Rules hold for the next call only.
    {R"((initget 2) (queue-answers "1" "0") (list (getint) (getint)))", "(1 0)", ""},
    // Keywords: whole, by capitals, by a given abbreviation, global names.
    {R"((initget 1 "Yes No") (queue-answers "maybe" "y") (getkword "\nSure? "))", "\"Yes\"",
     "\nSure? maybe\nInvalid option keyword.\nSure? y"},
    {R"((initget "LType,LT Exit") (queue-answers "lty") (getkword))", "\"LType\"", ""},
    {R"((initget "LType Line") (queue-answers "lx" "lt") (getkword))", "\"LType\"",
     "Invalid option keyword."},
    {R"((initget "LType Line") (queue-answers "l") (getkword))", "\"Line\"", ""},
    {R"((initget "eXit") (queue-answers "x") (getkword))", "\"eXit\"", ""},
    {R"((initget "LTYPE") (queue-answers "lt" "ltype") (getkword))", "\"LTYPE\"",
     "Invalid option keyword."},
    {R"((initget "Ja Nein _Yes No") (queue-answers "n") (getkword))", "\"No\"", ""},
    {R"((initget "Ja Nein _Yes No") (queue-answers "_yes") (getkword))", "\"Yes\"", ""},
    {R"((queue-answers "") (getkword))", "nil", ""},
    {R"((initget 1 "Pi Two-pi") (queue-answers "t") (getreal))", "\"Two-pi\"", ""},
    {R"((initget "Last") (queue-answers "3") (getint))", "3", ""},
    {R"((initget 128) (queue-answers "anything at all") (getint))", "\"anything at all\"", ""},
    {R"((initget 129) (queue-answers "") (getreal))", "\"\"", ""},
    // Distances and angles: typed, or by two points.
    {R"((queue-answers "5") (getdist))", "5.0", ""},
    {R"((queue-answers "0,0" "3,4") (getdist))", "5.0", "Specify second point: 3,4"},
    {R"((queue-answers "4,5") (getdist '(1 1 0)))", "5.0", ""},
    {R"((initget 64) (queue-answers "0,0,0" "3,4,12") (getdist))", "5.0", ""},
    {R"((queue-answers "far" "2") (getdist))", "2.0", "Requires numeric distance or two points."},
    {R"((queue-answers "90") (getangle))", "1.5707963267948966", ""},
    {R"((queue-answers "0,0" "-1,0") (getangle))", "3.141592653589793", ""},
    {R"((queue-answers "2,3") (getangle '(1 2)))", "0.7853981633974483", ""},
    {R"((queue-answers "-90") (getorient))", "4.71238898038469", ""},
    {R"((queue-answers "up" "0") (getangle))", "0.0",
     "Requires valid numeric angle or second point."},
    // Points and corners.
    {R"((queue-answers "5,5") (getcorner '(0 0 0) "\nOther corner: "))", "(5.0 5.0 0.0)",
     "\nOther corner:  [rubber band from 0,0,0]5,5"},
    {R"((queue-answers "@1,2") (getpoint '(1 1 0)))", "(2.0 3.0 0.0)", ""},
    {R"((initget "Close") (queue-answers "c") (getpoint))", "\"Close\"", ""},
    {R"((queue-answers "here" "1,2") (getpoint))", "(1.0 2.0 0.0)",
     "Point or option keyword required."},
    // Strings: a space ends the answer unless spaces are allowed.
    {R"((queue-answers "two words") (getstring))", "\"two\"", ""},
    {R"((queue-answers "two words") (getstring T "\nName: "))", "\"two words\"", "\nName: "},
    {R"((queue-answers "") (getstring))", "\"\"", ""},
    // Picks with keywords: the keyword, or the entity under the point.
    {R"((initget "Next") (queue-answers "n") (entsel))", "\"Next\"", ""},
    {R"((initget "Next") (queue-answers "5,5,10") (type (car (entsel))))", "ENAME", ""},
    {R"((initget "Undo") (queue-answers "u") (nentsel))", "\"Undo\"", ""},
    // Esc cancels the function, whatever it asks for.
    {R"((queue-answers "<Esc>") (getint))", nullptr, "; error: Function cancelled"},
    {R"((initget "Yes") (queue-answers "<Esc>") (getkword))", nullptr, "Function cancelled"},
    {R"((queue-answers "<Esc>") (getstring))", nullptr, "Function cancelled"},
    {R"((queue-answers "0,0" "<Esc>") (getdist))", nullptr, "Function cancelled"},
    {R"((queue-answers "<Esc>") (getcorner '(0 0)))", nullptr, "Function cancelled"},
    // Arguments of the wrong type.
    {R"((initget 1.5))", nullptr, "bad argument type: fixnump: 1.5"},
    {R"((initget 1 2))", nullptr, "bad argument type: stringp: 2"},
    {R"((getcorner "x"))", nullptr, "bad argument type: pointp"},
    {R"((getint 3))", nullptr, "bad argument type: stringp: 3"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, UserInput, testing::ValuesIn(kCases));

// A module asks through the same rules: RTKWORD and ads_getinput.
TEST(UserInputAds, KeywordsReachModules) {
  picktest::Drawing d;
  d.session.input().queueLine("a");
  d.session.input().queueLine("Nope");
  d.session.input().queueLine("la");
  d.session.input().queueLine("9");
  char text[133] = "";
  int value = 0;
  ASSERT_EQ(ads_initget(0, "Last All"), RTNORM);
  EXPECT_EQ(ads_getint("\nN: ", &value), RTKWORD);
  EXPECT_EQ(ads_getinput(text), RTNORM);
  EXPECT_STREQ(text, "All");
  ASSERT_EQ(ads_initget(1, "Last All"), RTNORM);
  EXPECT_EQ(ads_getkword("\nK: ", text), RTNORM);
  EXPECT_STREQ(text, "Last");
  EXPECT_NE(d.session.transcript().text().find("Nope\nInvalid option keyword."), std::string::npos);
  EXPECT_EQ(ads_getint("\nN: ", &value), RTNORM);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(ads_getkword("\nK: ", text), RTCAN);  // nothing left: Esc
  ads_real angle = 0;
  d.session.input().queueLine("45");
  EXPECT_EQ(ads_getangle(nullptr, "", &angle), RTNORM);
  EXPECT_DOUBLE_EQ(angle, 0.7853981633974483);
  EXPECT_EQ(ads_getcorner(nullptr, "", nullptr), RTERROR);
}

}  // namespace
