// The command line: printing, alerts, prompts and where their answers come
// from, and LISP variables seen from a module.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "host/ads.h"
#include "tests/support/host_session.h"

namespace {

// Calls the ADS command-line functions directly and checks their status, the values they deliver
// and the text left in the transcript. Answers are queued on the session's input before the call
// that reads them and are used up in order, so the queue must match the sequence of prompts,
// including repeated ones. printed() gives the transcript built up so far, not just the last
// call's text. The fault plan test stands apart from the session and counts calls by function
// name.
class CommandLineTest : public testing::Test {
 protected:
  nbemu::Session session;
  const std::string& printed() { return session.transcript().text(); }
};

TEST_F(CommandLineTest, PrintfFormatsIntoTheTranscript) {
  // The double nearest to 1.005 lies just below it, so two decimals give 1.00 and not 1.01.
  ads_printf("\n%s %d %.2f", "ARX:", 42, 1.005);
  EXPECT_EQ(printed(), "\nARX: 42 1.00");
  std::string longText(5000, 'x');
  ads_printf("%s", longText.c_str());
  // The 13 is the first output: a newline and the 12 characters of "ARX: 42 1.00".
  EXPECT_EQ(printed().size(), 13 + 5000u);
}

TEST_F(CommandLineTest, AlertsAreRecordedApartAndFramed) {
  ads_alert("ARX ERROR:\nUnexpected selection");
  ASSERT_EQ(session.transcript().alerts().size(), 1u);
  EXPECT_EQ(session.transcript().alerts()[0], "ARX ERROR:\nUnexpected selection");
  EXPECT_NE(printed().find("| ARX ERROR:\n| Unexpected selection\n"), std::string::npos);
}

TEST_F(CommandLineTest, GetstringAnswers) {
  session.input().queueLine("next one");
  session.input().queueLine("");
  session.input().queueLine("<esc>");
  session.input().queueLine("a b c");
  char buf[133];
  EXPECT_EQ(ads_getstring(0, "\nNext/<Accept>", buf), RTNORM);
  EXPECT_STREQ(buf, "next") << "a space ends the answer";
  EXPECT_EQ(ads_getstring(0, "\nNext/<Accept>", buf), RTNORM);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(ads_getstring(0, "\nNext/<Accept>", buf), RTCAN);
  EXPECT_EQ(ads_getstring(1, "\nName: ", buf), RTNORM);
  EXPECT_STREQ(buf, "a b c");
  // The transcript echoes the whole typed line, "next one", although the buffer received only
  // "next".
  EXPECT_EQ(printed(),
            "\nNext/<Accept>next one\nNext/<Accept>\nNext/<Accept>*Cancel*"
            "\nName: a b c");
  // Used up, and no terminal: Esc, with a note.
  EXPECT_EQ(ads_getstring(0, "\nMore: ", buf), RTCAN);
  EXPECT_NE(printed().find("[no answers left]"), std::string::npos);
}

TEST_F(CommandLineTest, LongStringAnswersAreCutToTheHostsLimit) {
  session.input().queueLine(std::string(500, 'q'));
  // Room for 132 characters and the terminating null.
  char buf[133];
  EXPECT_EQ(ads_getstring(1, "", buf), RTNORM);
  EXPECT_EQ(std::string(buf), std::string(132, 'q'));
}

TEST_F(CommandLineTest, GetrealAnswers) {
  // Six lines serve five calls, because "abc" is refused and the same call goes on to read "7".
  for (const char* line : {"2.5", "-3", "", "abc", "7", "<Esc>"}) session.input().queueLine(line);
  double r = 0;
  EXPECT_EQ(ads_getreal("\nDistance: ", &r), RTNORM);
  EXPECT_EQ(r, 2.5);
  EXPECT_EQ(ads_getreal("\nDistance: ", &r), RTNORM);
  EXPECT_EQ(r, -3.0);
  EXPECT_EQ(ads_getreal("\nDistance: ", &r), RTNONE) << "Enter";
  EXPECT_EQ(ads_getreal("\nDistance: ", &r), RTNORM) << "asked again after abc";
  EXPECT_EQ(r, 7.0);
  EXPECT_NE(printed().find("abc\nRequires numeric value.\nDistance: 7"), std::string::npos);
  EXPECT_EQ(ads_getreal("\nDistance: ", &r), RTCAN);
}

TEST_F(CommandLineTest, AnswersFromScriptAndFile) {
  std::string path = testing::TempDir() + "answers.txt";
  {
    std::ofstream f(path);
    // The carriage return must not end up in the answer, and the Esc line ends the reading loop
    // below before it reaches the answers queued from LISP.
    f << "from file\r\n<Esc>\n";
  }
  ASSERT_TRUE(session.input().queueFile(path));
  auto r = session.lisp().evalText("(queue-answers \"n\" '(1 2.5 3) 4)", "t");
  ASSERT_TRUE(r.ok);
  char buf[133];
  std::vector<std::string> got;
  while (ads_getstring(1, "", buf) == RTNORM) got.push_back(buf);
  EXPECT_EQ(got, (std::vector<std::string>{"from file"}));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(ads_getstring(1, "", buf), RTNORM);
    got.push_back(buf);
  }
  // A list of numbers is queued as the text of a typed point, so '(1 2.5 3) is read back as
  // "1,2.5,3", and the integer 4 as "4".
  EXPECT_EQ(got, (std::vector<std::string>{"from file", "n", "1,2.5,3", "4"}));
  std::remove(path.c_str());
  EXPECT_FALSE(session.input().queueFile("/no/such/answers"));
}

TEST_F(CommandLineTest, LispVariablesSeenFromAModule) {
  // Starting from a non-null dummy pointer shows that ads_getsym itself writes null for an unset
  // variable.
  resbuf* value = reinterpret_cast<resbuf*>(1);
  EXPECT_EQ(ads_getsym("nbkat", &value), RTERROR);
  EXPECT_EQ(value, nullptr) << "unset: nothing";
  ASSERT_TRUE(session.lisp().evalText("(setq nbkat \"/opt/nb/\")", "t").ok);
  ASSERT_EQ(ads_getsym("nbkat", &value), RTNORM);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->restype, RTSTR);
  EXPECT_STREQ(value->resval.rstring, "/opt/nb/");
  ads_relrb(value);

  resbuf* put = ads_buildlist(RTREAL, 1.5, 0);
  EXPECT_EQ(ads_putsym("width", put), RTNORM);
  ads_relrb(put);
  EXPECT_EQ(nbemu::lisp::prin1(session.lisp().getVariable("width")), "1.5");
}

TEST(FaultPlanTest, CountsCallsFromWhenArmed) {
  nbemu::FaultPlan plan;
  EXPECT_FALSE(plan.shouldFail("ads_newrb"));
  // Counting starts here, so the call before arming does not count: the next call passes, the
  // second fails, and the third passes again.
  plan.fail("ads_newrb", 2);
  EXPECT_FALSE(plan.shouldFail("ads_newrb"));
  EXPECT_TRUE(plan.shouldFail("ads_newrb"));
  EXPECT_FALSE(plan.shouldFail("ads_newrb"));
  // Unlike fail, failFrom keeps failing from the given call on, until clear.
  plan.failFrom("ads_defun", 1);
  EXPECT_TRUE(plan.shouldFail("ads_defun"));
  EXPECT_TRUE(plan.shouldFail("ads_defun"));
  plan.clear();
  EXPECT_FALSE(plan.shouldFail("ads_defun"));
}

}  // namespace
