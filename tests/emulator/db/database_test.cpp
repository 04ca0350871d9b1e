// The drawing database: adding, opening and closing, erasing, blocks, and
// the checks the host makes after every call.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <vector>

#include "emulator/db/object_states.h"
#include "host/dbblocks.h"
#include "host/dbcurves.h"
#include "tests/support/host_session.h"

namespace {

class DatabaseTest : public testing::Test {
 protected:
  // Must stay declared before db, because members are initialised in order and db is bound to this
  // session's database.
  nbemu::Session session;
  nbemu::Database& db = session.database();

  // Adds a unit line to the given block, or to model space when there is none, and returns its id.
  // addEntity leaves the line open for write, so without the close here each later open in a test
  // would be refused. After the append the tests keep the id and don't delete the line.
  AcDbObjectId addLine(AcDbBlockTableRecord* block = nullptr) {
    AcDbObjectId id;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(db.addEntity(block ? *block : *db.modelSpace(), line, id), Acad::eOk);
    EXPECT_EQ(line->close(), Acad::eOk) << "an appended entity is open for write";
    return id;
  }
};

TEST_F(DatabaseTest, OpensOverlapForReadAndExcludeForWrite) {
  AcDbObjectId id = addLine();
  AcDbEntity* a = nullptr;
  AcDbEntity* b = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(a, id, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbEntity(b, id, AcDb::kForRead), Acad::eOk);
  // Both opens give the one object in the database, not copies.
  EXPECT_EQ(a, b);
  AcDbEntity* w = nullptr;
  // One reader is enough to refuse a writer, and the output pointer stays null. The two closes
  // below are both needed before a write open succeeds.
  EXPECT_EQ(acdbOpenAcDbEntity(w, id, AcDb::kForWrite), Acad::eWasOpenedForRead);
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(a->close(), Acad::eOk);
  EXPECT_EQ(b->close(), Acad::eOk);
  EXPECT_EQ(a->close(), Acad::eWasNotOpenForRead) << "a close too many";

  ASSERT_EQ(acdbOpenAcDbEntity(w, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(acdbOpenAcDbEntity(a, id, AcDb::kForRead), Acad::eWasOpenedForWrite);
  EXPECT_EQ(acdbOpenAcDbEntity(a, id, AcDb::kForWrite), Acad::eWasOpenedForWrite);
  // Erasing needs the write open. Once closed, the entity can be opened again just by asking for
  // erased ones.
  EXPECT_EQ(w->erase(true), Acad::eOk);
  EXPECT_EQ(w->close(), Acad::eOk);
  EXPECT_EQ(acdbOpenAcDbEntity(a, id, AcDb::kForRead), Acad::eWasErased);
  EXPECT_EQ(acdbOpenAcDbEntity(a, id, AcDb::kForRead, /*openErased=*/true), Acad::eOk);
  a->close();

  // A null id and a handle that no object has are told apart by their error codes.
  EXPECT_EQ(acdbOpenAcDbEntity(a, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
  EXPECT_EQ(acdbOpenAcDbEntity(a, AcDbObjectId(999999), AcDb::kForRead), Acad::eUnknownHandle);
}

TEST_F(DatabaseTest, ClonesAreCopiesOutsideTheDrawing) {
  AcDbObjectId id = addLine();
  // The clone belongs to the caller. The cast below returns the same object under another type, so
  // it is deleted once, through copy.
  AcRxObject* copy = db.peek(id)->clone();
  auto* line = AcDbLine::cast(copy);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isNewObject());
  EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(1, 0, 0)));
  delete copy;
}

TEST_F(DatabaseTest, ChangesNeedAWriteOpen) {
  AcDbObjectId id = addLine();
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
  // A read open refuses both erasing and transforming; peek then shows that the refused erase left
  // the flag unset.
  EXPECT_EQ(e->erase(true), Acad::eNotOpenForWrite);
  EXPECT_EQ(e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))),
            Acad::eNotOpenForWrite);
  e->close();
  EXPECT_FALSE(db.peek(id)->isErased());
}

TEST_F(DatabaseTest, ModelSpaceThroughTheBlockTable) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(acdbCurDwg()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(table->getAt("*MODEL_SPACE", ms, AcDb::kForWrite), Acad::eOk);
  AcDbBlockTableRecord* none = nullptr;
  EXPECT_EQ(table->getAt("NO SUCH BLOCK", none, AcDb::kForWrite), Acad::eKeyNotFound);
  // The table can be closed while the record it gave is still open, because each has its own open.
  table->close();

  AcDbObjectId id = AcDbObjectId::kNull;
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 5, 0));
  ASSERT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  EXPECT_FALSE(id.isNull());
  // The refused second append must leave id alone, since id is compared with the last entity
  // below.
  EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eAlreadyInDb);
  line->close();
  ms->close();
  EXPECT_EQ(db.lastEntity(), id);
  EXPECT_EQ(db.entitiesOf(*db.modelSpace()).size(), 1u);
  // Table, record and line have each been closed by now, so one forgotten close would show here.
  EXPECT_TRUE(db.openObjects().empty());
}

TEST_F(DatabaseTest, BlocksHoldTheirOwnEntities) {
  AcDbBlockTableRecord* block = db.createBlock("Plate");
  ASSERT_NE(block, nullptr);
  // A name already taken gives null, not the existing record.
  EXPECT_EQ(db.createBlock("PLATE"), nullptr) << "names are case-insensitive";
  EXPECT_EQ(db.block("plate"), block);
  AcDbObjectId inBlock = addLine(block);
  AcDbObjectId inModel = addLine();
  EXPECT_EQ(db.ownerOf(inBlock), block->objectId());
  // The entity keeps its id and changes owner: model space becomes empty and the block holds two.
  db.moveToBlock({inModel}, *block);
  EXPECT_TRUE(db.entitiesOf(*db.modelSpace()).empty());
  EXPECT_EQ(db.entitiesOf(*block).size(), 2u);
  // Two entities still exist in the block, so lastEntity looks at model space and not at blocks.
  EXPECT_TRUE(db.lastEntity().isNull());
}

TEST_F(DatabaseTest, ChecksAfterACallReportWhatWasLeft) {
  AcDbObjectId id = addLine();
  // Left open.
  session.applications().callDirect([&] {
    // The pointer dies with the lambda while the open stays, which is what the check after the
    // call has to report.
    AcDbEntity* e = nullptr;
    acdbOpenAcDbEntity(e, id, AcDb::kForRead);
  });
  EXPECT_NE(session.transcript().text().find("left open: AcDbLine"), std::string::npos)
      << session.transcript().text();
  // Ended through peek because the pointer used for the open is gone. If it stayed open, it could
  // disturb the later checks.
  db.peek(id)->close();

  // Made outside the drawing and dropped.
  AcDbLine* leaked = nullptr;
  // The pointer is declared outside the call so that the test can delete the line once it has been
  // reported.
  session.applications().callDirect(
      [&] { leaked = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)); });
  EXPECT_NE(session.transcript().text().find("not deleted: AcDbLine x1"), std::string::npos);
  delete leaked;
  // One failure for each of the two reports above.
  EXPECT_EQ(session.failures(), 2);

  // Deleted or added: nothing to say.
  session.transcript().clear();
  session.applications().callDirect([&] {
    delete new AcDbLine();
    addLine();
  });
  EXPECT_EQ(session.transcript().text(), "");
  // Clearing the transcript doesn't reset the failure count, so an unchanged 2 means that this
  // call added none.
  EXPECT_EQ(session.failures(), 2);
}

// The checks look only at what a call touched, so they must still see every
// open left and every object left over, however big the drawing has grown
// and however the opens overlapped.
TEST_F(DatabaseTest, ChecksAfterACallStayStrictInABigDrawing) {
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 200; ++i) ids.push_back(addLine());
  // Stays alive through all the cases, so a check that looked at every living object would wrongly
  // report it.
  AcDbLine* older = new AcDbLine();  // alive outside since before the calls
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* report;  // empty: nothing to report
  };
  // Declared outside the lambdas, which capture by reference: e is shared by the cases, and
  // dropped must outlive its call to be deleted at the end.
  AcDbEntity* e = nullptr;
  AcDbArc* dropped = nullptr;
  // The reports give handles in hexadecimal, and the lines have consecutive ones. ids[0] is 2a2,
  // so ids[3] is 2a5 and ids[7] is 2a9. If a new session gave out more handles before the first
  // line, these strings would have to change.
  const Case cases[] = {
      {"two reads, one close",
       [&] {
         // Two read opens need two closes; after one close the entity still counts as open.
         acdbOpenAcDbEntity(e, ids[7], AcDb::kForRead);
         acdbOpenAcDbEntity(e, ids[7], AcDb::kForRead);
         e->close();
       },
       "left open: AcDbLine 2a9"},
      {"write open, closed",
       [&] {
         acdbOpenAcDbEntity(e, ids[150], AcDb::kForWrite);
         e->close();
       },
       ""},
      {"read, close, write again left",
       [&] {
         // The first open is fully closed, so the report must come from the second one on the same
         // entity.
         acdbOpenAcDbEntity(e, ids[3], AcDb::kForRead);
         e->close();
         acdbOpenAcDbEntity(e, ids[3], AcDb::kForWrite);
       },
       "left open: AcDbLine 2a5"},
      {"appended and left open",
       [&] {
         // No explicit open is needed here: appending alone leaves the new line open for write.
         AcDbObjectId id;
         db.addEntity(*db.modelSpace(), new AcDbLine(), id);
       },
       "left open: AcDbLine"},
      {"an older object outside is not this call's", [&] { delete new AcDbLine(); }, ""},
      {"made and dropped while older ones live", [&] { dropped = new AcDbArc(); },
       "not deleted: AcDbArc x1"},
  };
  for (const Case& c : cases) {
    session.transcript().clear();
    session.applications().callDirect(c.call);
    const std::string text = session.transcript().text();
    // An empty report needs its own branch, because searching for an empty string succeeds in any
    // text.
    if (*c.report)
      EXPECT_NE(text.find(c.report), std::string::npos) << c.what << ": " << text;
    else
      EXPECT_EQ(text, "") << c.what;
    // Close what the case left, so the next one starts clean.
    for (AcDbObjectId id : db.openObjects())
      while (db.peek(id)->close() == Acad::eOk) {
      }
  }
  EXPECT_TRUE(db.openObjects().empty());
  delete dropped;
  delete older;
}

// Opens that end out of order leave exactly the ones still open, listed by
// handle; thousands of objects made and deleted in any order leave only
// the one still alive to report.
TEST_F(DatabaseTest, ChecksAfterACallFollowOpensAndObjectsInAnyOrder) {
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 30; ++i) ids.push_back(addLine());
  session.applications().callDirect([&] {
    // Opened out of order on purpose. The report sorts by handle: with ids[0] at 2a2, the indices
    // 5, 10, 20 and 25 give 2a7, 2ac, 2b6 and 2bb.
    for (int i : {20, 10, 5, 25}) {
      AcDbEntity* e = nullptr;
      acdbOpenAcDbEntity(e, ids[i], AcDb::kForRead);
    }
  });
  EXPECT_NE(session.transcript().text().find(
                "left open: AcDbLine 2a7, AcDbLine 2ac, AcDbLine 2b6, AcDbLine 2bb"),
            std::string::npos)
      << session.transcript().text();
  for (AcDbObjectId id : db.openObjects()) db.peek(id)->close();

  session.transcript().clear();
  session.applications().callDirect([&] {
    for (int i : {25, 5, 20, 10}) {
      AcDbEntity* e = nullptr;
      acdbOpenAcDbEntity(e, ids[i], AcDb::kForRead);
    }
    // Closes in yet another order and leaves out index 20, whose handle is 2b6.
    for (int i : {5, 25, 10}) db.peek(ids[i])->close();
  });
  const std::string left = session.transcript().text();
  EXPECT_NE(left.find("left open: AcDbLine 2b6"), std::string::npos) << left;
  // Entries are separated by a comma and a space, so none in the text means a single entry.
  EXPECT_EQ(left.find(", "), std::string::npos) << "only that one: " << left;
  db.peek(ids[20])->close();
  EXPECT_TRUE(db.openObjects().empty());

  session.transcript().clear();
  AcDbCircle* kept = nullptr;
  session.applications().callDirect([&] {
    std::vector<AcDbLine*> made;
    for (int i = 0; i < 3000; ++i) made.push_back(new AcDbLine());
    // Made after all the lines and before the first delete, so its record has to survive 3000
    // removals around it.
    kept = new AcDbCircle();
    // Deletes the even indices 0 to 2998. The next loop takes the odd ones from 2999 down to 1,
    // and its test i > 1 stops before the unsigned index could wrap. The count must stay even, or
    // the second loop would delete the same objects again.
    for (std::size_t i = 0; i < made.size(); i += 2) delete made[i];  // every other, oldest first
    for (std::size_t i = made.size(); i > 1; i -= 2) delete made[i - 1];  // the rest, newest first
  });
  EXPECT_NE(session.transcript().text().find("not deleted: AcDbCircle x1"), std::string::npos)
      << session.transcript().text();
  EXPECT_EQ(session.transcript().text().find("AcDbLine"), std::string::npos);
  delete kept;
}

TEST_F(DatabaseTest, NewEntitiesGoOnTheCurrentLayer) {
  nbemu::LayerTable& layers = db.layers();
  // Added before the current layer changes, and it must stay on "0" when that happens.
  AcDbObjectId onZero = addLine();
  ASSERT_TRUE(layers.add("Wall"));
  ASSERT_TRUE(layers.setCurrent("WALL"));
  EXPECT_EQ(layers.current(), "Wall") << "as the record spells it";
  AcDbObjectId onWall = addLine();
  EXPECT_EQ(layers.layerOf(onZero), "0");
  EXPECT_EQ(layers.layerOf(onWall), "Wall");
  // Finds the layer whatever the case and stores the record's spelling, as the next line shows.
  EXPECT_TRUE(layers.setLayerOf(onZero, "wall"));
  EXPECT_EQ(layers.layerOf(onZero), "Wall");
  // A name with no record is refused; setting a layer doesn't create one.
  EXPECT_FALSE(layers.setLayerOf(onZero, "Roof"));
  EXPECT_EQ(layers.layerOf(db.newObjectId()), "0") << "an entity the table has not seen";
  EXPECT_EQ(layers.layerOf(AcDbObjectId::kNull), "0");
}

// The table of object states against a plain map, through growth and
// removals in any order (a removal moves later entries of its run up):
// every object keeps its own state, and one removed has none.
TEST(ObjectStatesTest, EachObjectKeepsItsStateThroughGrowthAndRemovals) {
  nbemu::ObjectStates table;
  // Gives 40000 distinct addresses, 16 bytes apart, to use as keys. No object lives there, so the
  // table must never follow these pointers.
  std::vector<char> memory(16 * 40000);  // addresses only, never read
  auto object = [&](std::size_t i) { return reinterpret_cast<const AcDbObject*>(&memory[16 * i]); };
  // Holds the address of each state as add returned it, so the test also notices a state that
  // moves when the table grows or shrinks.
  std::map<std::size_t, nbemu::ObjectState*> model;
  // A fixed seed gives the same adds and removals in each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 4; ++round) {
    for (std::size_t i = 0; i < 40000; ++i) {
      // Skips objects already in the table, so add is never called twice for one key, and leaves
      // out about a third of the others. The first round adds roughly 26,700 and the removals
      // below drop about half, so later rounds fill a table with gaps.
      if (model.count(i) || random() % 3 == 0) continue;
      nbemu::ObjectState& state = table.add(object(i));
      // The index serves as a mark that shows whether two objects' states were mixed up.
      state.readers = static_cast<int>(i);
      model[i] = &state;
    }
    for (auto it = model.begin(); it != model.end();) {
      if (random() % 2 == 0) {
        table.remove(object(it->first));
        // erase returns the next position; advancing the old iterator after the removal would be
        // undefined.
        it = model.erase(it);
      } else {
        ++it;
      }
    }
    ASSERT_EQ(table.size(), model.size());
    // Goes through all the indices, not just those in the model, so a removed object that can
    // still be found is noticed as well.
    for (std::size_t i = 0; i < 40000; ++i) {
      auto it = model.find(i);
      nbemu::ObjectState* found = table.find(object(i));
      if (it == model.end()) {
        ASSERT_EQ(found, nullptr) << i;
      } else {
        ASSERT_EQ(found, it->second) << "a state stays where it was made: " << i;
        ASSERT_EQ(found->readers, static_cast<int>(i));
      }
    }
  }
}

TEST_F(DatabaseTest, RefusedOpensAndClosesByFaultInjection) {
  AcDbObjectId id = addLine();
  AcDbEntity* e = nullptr;
  // Refuses one open; the next one, with the same arguments, goes through.
  session.faults().fail("open", 1);
  EXPECT_NE(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
  // The caller gets an error, yet the open is gone, so closing again after such an error would be
  // one close too many.
  session.faults().fail("close", 1);
  EXPECT_NE(e->close(), Acad::eOk);
  EXPECT_TRUE(db.openObjects().empty()) << "a refused close still ends the open";
}

TEST_F(DatabaseTest, HighlightsOutliveTheCallAndFlushesAreRecorded) {
  AcDbObjectId id = addLine();
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
  // A read open is enough to highlight.
  e->highlight();
  acTransactionManagerPtr()->flushGraphics();
  e->close();
  EXPECT_TRUE(session.display().isHighlighted(id, kNullSubent));
  // The flush came while the line was highlighted, so the one recorded state holds one highlight.
  ASSERT_EQ(session.display().flushedStates().size(), 1u);
  EXPECT_EQ(session.display().flushedStates()[0].size(), 1u);
  // The highlight outlived the close, so the entity is opened again to take it off.
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
  e->unhighlight();
  e->close();
  EXPECT_TRUE(session.display().highlights().empty());
}

}  // namespace
