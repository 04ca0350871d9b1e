// The command runner: names, several commands in one list, the value
// conventions of ads_command, ads_cmd and LISP command, answers asked when
// the given ones run out, and failures that leave the drawing as it was.
#include <gtest/gtest.h>

#include "emulator/commands/command_input.h"
#include "emulator/commands/command_registry.h"
#include "emulator/core/resbuf_nodes.h"
#include "host/ads.h"
#include "tests/emulator/commands/commands_drawing.h"

namespace {

using cmdtest::Drawing;
using cmdtest::sameExtents;
using nbemu::commands::normalizeCommandName;

// Feeds drawing commands through ads_command, ads_cmd and LISP command, then checks the returned
// status or value, the transcript and the entities in model space. The name tests come first
// because the runner finds a command by its normalized spelling. Values given with the call are
// used before any queued input, and when both run out the command is cancelled. Solids are checked
// by their extents, and the failure cases compare a snapshot of the drawing taken beforehand with
// one taken after the failed call.
TEST(CommandNames, PrefixesAndCaseDoNotMatter) {
  struct Case {
    const char* given;
    const char* key;
  } cases[] = {
      {"_.BOX", "BOX"},
      {"._box", "BOX"},
      {"box", "BOX"},
      {"_Box", "BOX"},
      {"_.-block", "-BLOCK"},
      {"._-Insert", "-INSERT"},
      {"-INSERT", "-INSERT"},
      {"_.", ""},
      {"", ""},
  };
  // Dot and underscore prefixes go in either order, but the hyphen stays: "._-Insert" becomes
  // "-INSERT", a key distinct from "INSERT". A name of prefixes alone becomes empty.
  for (const Case& c : cases) EXPECT_EQ(normalizeCommandName(c.given), c.key) << c.given;
  for (const char* spelling : {"_.BOX", "._box", "box", "_.regenall", "_.-block"})
    EXPECT_TRUE(nbemu::commands::findCommand(spelling)) << spelling;
  // A hyphen is not dropped to find a match, so BOX being known does not make -BOX known.
  EXPECT_FALSE(nbemu::commands::findCommand("-BOX"));
}

TEST(CommandRunner, SeveralCommandsInOneList) {
  Drawing d;
  ads_point a = {0, 0, 0}, b = {10, 0, 0}, c = {10, 10, 5};
  // The empty string ends LINE's request for points; without it "_.BOX" would be taken as an
  // answer to LINE. The final 0 ends the argument list. Points may come as RTPOINT or RT3DPOINT.
  EXPECT_EQ(ads_command(RTSTR, "_.LINE", RT3DPOINT, a, RTPOINT, b, RTSTR, "", RTSTR, "_.BOX",
                        RT3DPOINT, a, RT3DPOINT, c, RTSTR, "_.REGENALL", 0),
            RTNORM)
      << d.printed();
  EXPECT_EQ(d.modelSpaceTypes(), (std::vector<std::string>{"LINE", "3DSOLID"}));
  EXPECT_NE(d.printed().find("\nRegenerating model."), std::string::npos);
}

// ads_cmd reads the same values from a chain; a list of numbers of any type
// stands for a point, and an integer for a number.
TEST(CommandRunner, ChainWithListPointsAndIntegers) {
  Drawing d;
  auto node = [](short type) { return nbemu::newNode(type); };
  // The nodes spell out the command name, the list (1 2.0 3) as the centre, the text "4" as the
  // radius and the integer 6 as the height. The list mixes short, real and long numbers on
  // purpose.
  std::vector<resbuf*> nodes = {node(RTSTR),  node(RTLB), node(RTSHORT), node(RTREAL),
                                node(RTLONG), node(RTLE), node(RTSTR),   node(RTSHORT)};
  nodes[0]->resval.rstring = strdup("_.cylinder");
  nodes[2]->resval.rint = 1;
  nodes[3]->resval.rreal = 2.0;
  nodes[4]->resval.rlong = 3;
  nodes[6]->resval.rstring = strdup("4");  // the radius as typed
  nodes[7]->resval.rint = 6;
  // Links the nodes in vector order, which makes nodes[0] the head that is passed to ads_cmd and
  // later freed.
  for (std::size_t i = 1; i < nodes.size(); ++i) nodes[i - 1]->rbnext = nodes[i];
  EXPECT_EQ(ads_cmd(nodes[0]), RTNORM) << d.printed();
  nbemu::freeChain(nodes[0]);
  ASSERT_EQ(d.modelSpace().size(), 1u);
  // Centre (1, 2, 3) with radius 4 gives x from -3 to 5 and y from -2 to 6; height 6 above z 3
  // ends at 9.
  EXPECT_TRUE(sameExtents(d.extents(d.modelSpace()[0]), {-3, -2, 3}, {5, 6, 9}));
}

TEST(CommandRunner, LispCommandTakesListsNamesAndSkipsNil) {
  Drawing d;
  // The nil uses up no prompt, so the list after it is still taken as the second corner.
  EXPECT_TRUE(d.eval("(command \"_.box\" '(0 0 0) nil (list 2 3.5 4))").isNil());
  ASSERT_EQ(d.modelSpace().size(), 1u);
  d.setName("b", d.modelSpace()[0]);
  // The symbol b holds the entity name set above, and the empty string ends the selection.
  d.eval("(command \"_.erase\" b \"\")");
  EXPECT_TRUE(d.modelSpace().empty());
  // A value no command takes is a LISP error, and nothing runs.
  auto result = d.session.lisp().evalText("(command \"_.box\" '(0 0 0) 'sym)", "test");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(d.printed().find("bad argument type: command: SYM"), std::string::npos);
  EXPECT_TRUE(d.modelSpace().empty());
}

// Answers that are not given are asked on the command line: a script can
// leave a command waiting for queued or typed answers.
TEST(CommandRunner, ACommandLeftWaitingTakesQueuedAnswers) {
  Drawing d;
  d.session.input().queueLine("10,20");
  d.session.input().queueLine("5");
  ads_point corner = {0, 0, 0};
  // Only the first corner is given, so the two queued lines answer the rest. "10,20" has no z and
  // leaves the base flat, which is why a height is asked for: the box reaches (10, 20, 5).
  EXPECT_EQ(ads_command(RTSTR, "_.BOX", RT3DPOINT, corner, 0), RTNORM) << d.printed();
  ASSERT_EQ(d.modelSpace().size(), 1u);
  EXPECT_TRUE(sameExtents(d.extents(d.modelSpace()[0]), {0, 0, 0}, {10, 20, 5}));
  EXPECT_NE(d.printed().find("\nSpecify other corner: 10,20"), std::string::npos) << d.printed();
  EXPECT_NE(d.printed().find("\nSpecify height: 5"), std::string::npos);

  // A typed answer that does not fit is asked again; Esc cancels.
  d.session.input().queueLine("high");
  d.session.input().queueLine("<Esc>");
  ads_point other = {10, 10, 0};
  // Both corners are given and the height is missing. "high" is refused and the prompt repeated,
  // then Esc makes the status RTCAN and no second box is added.
  EXPECT_EQ(ads_command(RTSTR, "_.BOX", RT3DPOINT, corner, RT3DPOINT, other, 0), RTCAN);
  EXPECT_NE(d.printed().find("high\nRequires numeric value.\nSpecify height: *Cancel*"),
            std::string::npos)
      << d.printed();
  EXPECT_EQ(d.modelSpace().size(), 1u);
}

// Handlers registered later (by other parts of the host) run like the
// built-in ones, their answers coming the same way.
TEST(CommandRunner, RegisteredCommandsReadTheirAnswers) {
  Drawing d;
  std::vector<double> seen;
  // Registered with a prefix and called below as "testread" and "._TestRead": registration and
  // lookup agree whatever the prefix or case.
  nbemu::commands::registerCommand("_.TESTREAD", [&seen](nbemu::commands::CommandInput& in) {
    AcGePoint3d p = in.point("\nPoint: ");
    seen = {p.x, p.y, p.z, in.number("\nNumber: ", nbemu::commands::NumberRule::Positive)};
  });
  ads_point p = {1, 2, 3};
  EXPECT_EQ(ads_command(RTSTR, "testread", RT3DPOINT, p, RTREAL, 0.5, 0), RTNORM);
  EXPECT_EQ(seen, (std::vector<double>{1, 2, 3, 0.5}));
  // The point is accepted as typed text and the integer -1 as a number, echoed as -1.0. The
  // positive rule then refuses it. A value given with the call ends the command with RTERROR,
  // whereas a typed answer would be asked for again.
  EXPECT_EQ(ads_command(RTSTR, "._TestRead", RTSTR, "4,5,6", RTSHORT, -1, 0), RTERROR);
  EXPECT_NE(d.printed().find("\nNumber: -1.0\nValue must be positive and nonzero."),
            std::string::npos)
      << d.printed();
}

// Each failure prints the host's reason, answers a non-normal status and
// leaves the drawing as it was; what follows a failed command is dropped.
TEST(CommandRunner, FailuresChangeNothing) {
  Drawing d;
  ads_point o = {0, 0, 0}, p = {10, 10, 10}, q = {5, 5, 5}, far = {50, 50, 50};
  // The setup leaves two entities in this order, the box and then the line, and the indexes below
  // rely on it.
  ASSERT_EQ(ads_command(RTSTR, "_.BOX", RT3DPOINT, o, RT3DPOINT, p, RTSTR, "_.LINE", RT3DPOINT, far,
                        RT3DPOINT, p, RTSTR, "", 0),
            RTNORM);
  AcDbObjectId box = d.modelSpace()[0], line = d.modelSpace()[1];
  ads_name boxName, lineName, madeUp = {0x7fff, 0};
  d.nameOf(box, boxName);
  d.nameOf(line, lineName);
  // Begins as the box's valid name; the next line then shifts its first part, so the name has a
  // proper form but leads to no entity.
  d.nameOf(box, madeUp);
  madeUp[0] += 0x1000;  // a handle the drawing does not hold
  const std::string before = d.snapshot();

  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; points and entity
    // names reach them as arguments.
    int (*run)(ads_point, ads_point, ads_name, ads_name, ads_name);
    int status;
    const char* says;
  } cases[] = {
      {"unknown command",
       [](ads_point a, ads_point b, ads_name, ads_name, ads_name) {
         // The BOX after the unknown name has valid corners, so an unchanged snapshot shows that
         // the rest of the list was dropped.
         return ads_command(RTSTR, "_.FOO", RTSTR, "_.BOX", RT3DPOINT, a, RT3DPOINT, b, 0);
       },
       RTERROR, "\nUnknown command \"FOO\".  Press F1 for help."},
      {"a word where a point is asked",
       [](ads_point, ads_point, ads_name, ads_name, ads_name) {
         return ads_command(RTSTR, "_.BOX", RTSTR, "corner", 0);
       },
       RTERROR, "\nSpecify first corner: corner\nPoint or option keyword required."},
      {"a number where a point is asked",
       [](ads_point a, ads_point, ads_name, ads_name, ads_name) {
         return ads_command(RTSTR, "_.LINE", RT3DPOINT, a, RTREAL, 4.0, RTSTR, "", 0);
       },
       RTERROR, "Point or option keyword required."},
      {"a radius below zero",
       [](ads_point a, ads_point, ads_name, ads_name, ads_name) {
         return ads_command(RTSTR, "_.CONE", RT3DPOINT, a, RTREAL, -1.0, RTREAL, 3.0, 0);
       },
       RTERROR, "Value must be positive and nonzero."},
      {"an unknown entity name",
       [](ads_point, ads_point, ads_name solid, ads_name, ads_name bad) {
         // The first name is a valid solid, so the failure comes partway through the selection and
         // the solid must still be left untouched.
         return ads_command(RTSTR, "_.UNION", RTENAME, solid, RTENAME, bad, RTSTR, "", 0);
       },
       RTERROR, "*Invalid selection*"},
      {"a line in a union",
       [](ads_point, ads_point, ads_name solid, ads_name curve, ads_name) {
         return ads_command(RTSTR, "_.UNION", RTENAME, solid, RTENAME, curve, RTSTR, "", 0);
       },
       RTERROR, "is not a 3D solid."},
      {"one solid to unite",
       [](ads_point, ads_point, ads_name solid, ads_name, ads_name) {
         return ads_command(RTSTR, "_.UNION", RTENAME, solid, RTSTR, "", 0);
       },
       RTERROR, "\nAt least 2 solids must be selected."},
      {"a solid subtracted from itself",
       [](ads_point, ads_point, ads_name solid, ads_name, ads_name) {
         // The first empty string closes the set to subtract from and the second closes the set to
         // subtract; the same solid is in both.
         return ads_command(RTSTR, "_.SUBTRACT", RTENAME, solid, RTSTR, "", RTENAME, solid, RTSTR,
                            "", 0);
       },
       RTERROR, "cannot be subtracted from itself."},
      {"an unknown block",
       [](ads_point a, ads_point, ads_name, ads_name, ads_name) {
         return ads_command(RTSTR, "_.-INSERT", RTSTR, "NOSUCH", RT3DPOINT, a, 0);
       },
       RTERROR, "\nBlock \"NOSUCH\" not found."},
      {"a value of no command type",
       [](ads_point, ads_point, ads_name, ads_name, ads_name) {
         // RTT is the type code 5021 that the message quotes.
         return ads_command(RTSTR, "_.ERASE", RTT, 0);
       },
       RTERROR, "; ads_command: a value of result type 5021 is no command input"},
      {"answers running out",
       [](ads_point a, ads_point, ads_name, ads_name, ads_name) {
         // Nothing is queued either, so the missing corner counts as a cancel: RTCAN here, where
         // the other cases give RTERROR.
         return ads_command(RTSTR, "_.BOX", RT3DPOINT, a, 0);
       },
       RTCAN, "\nSpecify other corner: *Cancel* [no answers left]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing first keeps a message from an earlier case from satisfying the search below.
    d.session.transcript().clear();
    EXPECT_EQ(c.run(q, far, boxName, lineName, madeUp), c.status);
    EXPECT_NE(d.printed().find(c.says), std::string::npos) << d.printed();
    EXPECT_EQ(d.snapshot(), before);
  }
  // The ERASE that follows is valid in itself, so only the armed fault can make it fail, and the
  // box must survive.
  d.session.faults().fail("ads_command", 1);
  EXPECT_EQ(ads_command(RTSTR, "_.ERASE", RTENAME, boxName, RTSTR, "", 0), RTERROR);
  EXPECT_EQ(d.snapshot(), before);
}

}  // namespace
