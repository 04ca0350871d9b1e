// ACISOUT run as a module runs it (ads_command) and from LISP: the file is
// replaced whole, also while the entity is open for read; bad input gives
// the host's message, a status other than RTNORM and leaves an older file
// as it was, with nothing written beside it; a file replaced is not written
// over where it is still seen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/ads.h"
#include "host/dbbrep.h"
#include "tests/emulator/sat/sat_checks.h"
#include "tests/emulator/sat/sat_text.h"
#include "tests/support/drawings.h"
#include "tests/support/host_session.h"

namespace nbtest {
namespace {

class AcisOutTest : public testing::Test {
 protected:
  HostSession host{Build::kR14, false};
  SatFolder folder{"nb_acisout"};

  AcDbObjectId last() { return host.session().database().lastEntity(); }
  int acisOut(AcDbObjectId id, const std::string& path) {
    ads_name name;
    acdbGetAdsName(name, id);
    return acisOut(name, path);
  }
  int acisOut(const ads_name name, const std::string& path) {
    return ads_command(RTSTR, "_.ACISOUT", RTENAME, name, RTSTR, "", RTSTR, path.c_str(), 0);
  }
  SatText parsed(const std::string& path) {
    std::string error;
    std::optional<SatText> sat = parseSat(readFile(path), error);
    EXPECT_TRUE(sat) << error;
    return sat.value_or(SatText());
  }
};

TEST_F(AcisOutTest, ReplacesTheFileWithTheSelectedSolid) {
  const std::string path = folder.file("nb_sat.sat");
  writeText(path, "an older file, longer than nothing\n");
  addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 3));
  ASSERT_EQ(acisOut(last(), path), RTNORM);
  SatText sat = parsed(path);
  EXPECT_EQ(sat.header[0], "400 0 1 0");
  EXPECT_TRUE(sat.ended);
  EXPECT_EQ(sat.ofType("face").size(), 6u);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"nb_sat.sat"}) << "nothing left beside it";
  EXPECT_EQ(host.printed(), "") << "no question, no message";
}

TEST_F(AcisOutTest, WritesWhileTheEntityIsOpenForRead) {
  host.eval("(command \"_.CYLINDER\" '(50 25 -1) 10 5)");
  const AcDbObjectId cylinder = last();
  AcDbEntity* open = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(open, cylinder, AcDb::kForRead), Acad::eOk);
  const std::string path = folder.file("nb_sat.sat");
  EXPECT_EQ(acisOut(cylinder, path), RTNORM);
  EXPECT_EQ(open->close(), Acad::eOk);
  const SatText sat = parsed(path);
  std::vector<const SatRecord*> cones = sat.ofType("cone-surface");
  ASSERT_EQ(cones.size(), 1u);
  EXPECT_EQ(cones[0]->line,
            "cone-surface $-1 50 25 -1 0 0 1 10 0 0 1 I I 0 1 10 forward I I I I #");
}

TEST_F(AcisOutTest, SeveralObjectsFromLispAreOneBodyEach) {
  const std::string path = folder.file("two.sat");
  host.eval("(command \"_.BOX\" '(0 0 0) '(10 10 10))");
  host.eval("(setq a (entlast))");
  host.eval("(command \"_.CONE\" '(50 0 0) 5 10)");
  host.eval("(command \"_.ACISOUT\" a (entlast) \"\" \"" + path + "\")");
  SatText sat = parsed(path);
  EXPECT_EQ(sat.header[0], "400 0 2 0");
  EXPECT_EQ(sat.ofType("body").size(), 2u);
  EXPECT_EQ(sat.ofType("face").size(), 8u);
}

TEST_F(AcisOutTest, FacesOfASolidAsRegionAndBody) {
  host.eval("(command \"_.CYLINDER\" '(0 0 0) 4 6)");
  AcDbEntity* solid = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(solid, last(), AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> faces;
  for (int i = 1;; ++i) {
    AcDbEntity* face = solid->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, i));
    if (!face) break;
    AcDbObjectId id;
    AcDbBlockTableRecord* space = host.session().database().modelSpace();
    ASSERT_EQ(host.session().database().addEntity(*space, face, id), Acad::eOk);
    face->close();
    faces.push_back(id);
  }
  solid->close();
  ASSERT_EQ(faces.size(), 3u);
  int bodies = 0;
  for (AcDbObjectId face : faces) {
    const std::string path = folder.file("face.sat");
    ASSERT_EQ(acisOut(face, path), RTNORM);
    SatText sat = parsed(path);
    ASSERT_EQ(sat.ofType("face").size(), 1u);
    const SatRecord& f = *sat.ofType("face")[0];
    EXPECT_EQ(f.tokens[f.tokens.size() - 2], "double");
    if (typeName(host, face) == "BODY") {
      ++bodies;
      EXPECT_EQ(sat.ofType("cone-surface").size(), 1u);
      EXPECT_EQ(sat.ofType("loop").size(), 2u);
    } else {
      EXPECT_EQ(sat.ofType("plane-surface").size(), 1u);
    }
  }
  EXPECT_EQ(bodies, 1);
}

// One file after another into the same name, larger and smaller in turn:
// each stands whole, none longer than its own text.
TEST_F(AcisOutTest, ExportsInARowEachReplaceTheFileWhole) {
  host.eval("(command \"_.BOX\" '(0 0 0) '(100 50 3))");
  const AcDbObjectId box = last();
  host.eval("(command \"_.CYLINDER\" '(50 25 -1) 10 5)");
  const AcDbObjectId cylinder = last();
  host.eval("(command \"_.CONE\" '(0 0 0) 3 4)");
  const AcDbObjectId cone = last();
  const std::string path = folder.file("nb_sat.sat");
  writeText(path, std::string(20000, 'x') + "\n");
  const AcDbObjectId order[] = {box, cylinder, box, cone, cylinder, cone, box};
  const std::size_t faces[] = {6, 3, 6, 2, 3, 2, 6};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(acisOut(order[i], path), RTNORM);
    const std::string text = readFile(path);
    EXPECT_EQ(text.substr(text.size() - 17), "End-of-ACIS-data\n") << "nothing after the end";
    EXPECT_EQ(parsed(path).ofType("face").size(), faces[i]);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"nb_sat.sat"});
  }
}

// The same body twice in a row gives the same file (the date aside); once
// the body has changed, the file is the changed body's.
TEST_F(AcisOutTest, ABodyWrittenAgainIsWrittenAsItIsNow) {
  host.eval("(command \"_.BOX\" '(0 0 0) '(10 10 10))");
  host.eval("(setq box (entlast))");
  const AcDbObjectId box = last();
  host.eval("(command \"_.CYLINDER\" '(10 5 0) 3 10)");
  const std::string path = folder.file("nb_sat.sat");
  auto withoutDate = [&] {
    std::string text = readFile(path);
    const std::size_t line = text.find('\n') + 1;
    return text.erase(line, text.find('\n', line) + 1 - line);
  };
  ASSERT_EQ(acisOut(box, path), RTNORM);
  const std::string first = withoutDate();
  ASSERT_EQ(acisOut(box, path), RTNORM);
  EXPECT_EQ(withoutDate(), first);
  host.eval("(command \"_.UNION\" box (entlast) \"\")");
  ASSERT_EQ(last(), box) << "the union is the box's entity";
  ASSERT_EQ(acisOut(box, path), RTNORM);
  EXPECT_GT(parsed(path).ofType("face").size(), 6u) << "the box with the cylinder's half";
  EXPECT_EQ(parsed(path).ofType("cone-surface").size(), 1u);
}

// What stood at the name before is left as it was wherever else it is seen:
// under a second name, through a reader that still has it open, or as the
// file a link named. The name itself then holds the new file.
TEST_F(AcisOutTest, AnOlderFileSeenElsewhereIsNeverWrittenOver) {
  addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 10));
  const AcDbObjectId box = last();
  const std::string old = "an older file\n";
  for (const char* how : {"second name", "open for reading", "named by a link"}) {
    SCOPED_TRACE(how);
    const std::string name = how;
    const std::string target = folder.file("nb_sat.sat");
    const std::string other = folder.file("other");
    std::filesystem::remove(target);
    std::filesystem::remove(other);
    writeText(name == "named by a link" ? other : target, old);
    if (name == "second name") std::filesystem::create_hard_link(target, other);
    if (name == "named by a link") std::filesystem::create_symlink("other", target);
    std::ifstream reader;
    if (name == "open for reading") reader.open(target);
    // Several in a row: a replaced file is where a writer might reuse one.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(acisOut(box, target), RTNORM);
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(parsed(target).ofType("face").size(), 6u);
    if (name == "open for reading") {
      const std::string seen((std::istreambuf_iterator<char>(reader)),
                             std::istreambuf_iterator<char>());
      EXPECT_EQ(seen, old);
    } else {
      EXPECT_EQ(readFile(other), old);
    }
  }
  std::filesystem::remove(folder.file("other"));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"nb_sat.sat"});
}

// A file this command put at the name and someone then moved elsewhere is
// left as it is there, however often the name is written again.
TEST_F(AcisOutTest, AFileMovedAwayFromTheNameIsNeverWrittenOver) {
  addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 10));
  const AcDbObjectId box = last();
  host.eval("(command \"_.CYLINDER\" '(50 25 -1) 10 5)");
  const AcDbObjectId cylinder = last();
  const std::string target = folder.file("nb_sat.sat");
  const std::string other = folder.file("other");
  writeText(target, "an older file\n");
  ASSERT_EQ(acisOut(box, target), RTNORM);
  ASSERT_EQ(acisOut(cylinder, target), RTNORM);
  const std::string moved = readFile(target);
  std::filesystem::rename(target, other);
  writeText(target, "another writer's file\n");
  for (const AcDbObjectId id : {box, cylinder, box, cylinder})
    ASSERT_EQ(acisOut(id, target), RTNORM);
  EXPECT_EQ(readFile(other), moved);
  EXPECT_EQ(parsed(target).ofType("face").size(), 3u);
  std::filesystem::remove(other);
}

struct BadInput {
  const char* name;
  const char* message;  // part of what the host prints
  bool oldFileStays;    // the target is an older file that must stay
};

TEST_F(AcisOutTest, BadInputLeavesNoFileBehind) {
  addBox(host, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 10));
  const AcDbObjectId box = last();
  host.eval("(command \"_.LINE\" '(0 0 0) '(5 5 0) \"\")");
  const AcDbObjectId line = last();
  host.eval("(command \"_.BOX\" '(20 0 0) '(30 10 10))");
  const AcDbObjectId erased = last();
  host.eval("(command \"_.ERASE\" (entlast) \"\")");
  writeText(folder.file("a-file"), "not a folder\n");

  const BadInput cases[] = {
      {"no such entity", "is no entity of this drawing", true},
      {"erased entity", "was erased", true},
      {"not a B-rep", "is not a 3D solid, body or region.", true},
      {"folder missing", "Can't write SAT file", false},
      {"folder is a file", "Can't write SAT file", false},
      {"target is a folder", "Can't write SAT file", false},
      {"writing breaks off", "Can't write SAT file", true},
  };
  const std::string old = "an older file\n";
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    host.clearPrinted();
    const std::string name = c.name;
    const std::string target = folder.file("nb_sat.sat");
    writeText(target, old);
    std::string path = target;
    if (name == "folder missing") path = folder.file("no-such-folder/nb_sat.sat");
    if (name == "folder is a file") path = folder.file("a-file/nb_sat.sat");
    if (name == "target is a folder") path = folder.path();
    if (name == "writing breaks off") host.session().faults().fail("acisout_write", 1);
    int status;
    if (name == "no such entity") {
      ads_name madeUp = {0x7ffff, host.session().database().drawingTag()};
      status = acisOut(madeUp, path);
    } else {
      status = acisOut(name == "erased entity" ? erased : name == "not a B-rep" ? line : box, path);
    }
    EXPECT_NE(status, RTNORM);
    EXPECT_NE(host.printed().find(c.message), std::string::npos) << host.printed();
    if (c.oldFileStays) {
      EXPECT_EQ(readFile(target), old);
    }
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"a-file", "nb_sat.sat"}))
        << "no partial or temporary file";
  }
}

TEST_F(AcisOutTest, NothingSelected) {
  EXPECT_NE(ads_command(RTSTR, "_.ACISOUT", RTSTR, "", RTSTR, folder.file("x.sat").c_str(), 0),
            RTNORM);
  EXPECT_NE(host.printed().find("No objects selected."), std::string::npos) << host.printed();
  EXPECT_TRUE(folder.entries().empty());
}

}  // namespace
}  // namespace nbtest
