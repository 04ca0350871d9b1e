// The drawing database: the objects of the drawing by id, the block table
// with model space and the named blocks, opening and closing, and the entity
// names that stand for ids on the LISP side.
//
// An entity name is (handle, drawing tag): the handle is the object id's, the
// tag marks names of this drawing, so that a made-up or stale name is
// recognised and refused instead of naming some other object.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "emulator/db/extended_data.h"
#include "emulator/db/layer_table.h"
#include "emulator/db/object_access.h"
#include "host/dbblocks.h"

namespace nbemu {

class Session;

class Database : public AcDbDatabase {
 public:
  explicit Database(Session& session);
  ~Database() override;

  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) override;

  // ---- Ids and names ----------------------------------------------------------
  // A new id of this drawing with no object behind it (tests of the name
  // conversion); objects get theirs when they are added.
  AcDbObjectId newObjectId();
  // An id for a table record (a layer): from a range of its own below the
  // objects', so that adding layers leaves the entities' handles as they were.
  AcDbObjectId newRecordId();
  bool contains(AcDbObjectId id) const {
    const std::int32_t h = id.handle();
    return (h >= kFirstRecordHandle && h < nextRecordHandle_) ||
           (h >= kFirstHandle && h < nextHandle_);
  }
  std::int32_t drawingTag() const { return tag_; }
  void nameOf(AcDbObjectId id, ads_name& name) const;
  AcDbObjectId idOf(const ads_name name) const;  // the null id when unknown

  // ---- Objects -----------------------------------------------------------------
  // Adds a new object (outside the drawing) to block; the drawing owns it
  // from then on. The object stays as it was opened (a new object counts as
  // open for write, as the host leaves it after appendAcDbEntity).
  Acad::ErrorStatus addEntity(AcDbBlockTableRecord& block, AcDbEntity* entity, AcDbObjectId& id);
  // The object of id without opening it, for the host's own reading
  // (picking, commands, checks); null when unknown. Erased ones too.
  AcDbObject* peek(AcDbObjectId id) const;
  AcDbEntity* peekEntity(AcDbObjectId id) const;

  Acad::ErrorStatus open(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                         bool openErased);
  // Erases (or, erasing false, brings back) without opening (host commands).
  void eraseNow(AcDbObjectId id, bool erasing = true);

  // ---- Blocks ------------------------------------------------------------------------
  AcDbObjectId blockTableId() const { return blockTableId_; }
  AcDbObjectId modelSpaceId() const { return modelSpaceId_; }
  AcDbBlockTableRecord* modelSpace() const;
  // The block of that name (case-insensitive; "*MODEL_SPACE" too), or null.
  AcDbBlockTableRecord* block(const std::string& name) const;
  // A new named block; null when the name is taken or empty.
  AcDbBlockTableRecord* createBlock(const std::string& name);
  // Moves entities of model space into block (their ids stay).
  void moveToBlock(const std::vector<AcDbObjectId>& ids, AcDbBlockTableRecord& block);
  // The entities of a block that are not erased, in the order they came.
  std::vector<AcDbObjectId> entitiesOf(const AcDbBlockTableRecord& block) const;
  // The named blocks (model space not among them), oldest first.
  std::vector<AcDbObjectId> blockIds() const;
  // The block that owns an entity (null id when none).
  AcDbObjectId ownerOf(AcDbObjectId id) const;
  // The last entity added to model space that is not erased (entlast).
  AcDbObjectId lastEntity() const;

  // ---- Type names -------------------------------------------------------------------
  // The type name entget reports for id (group 0) in place of the entity's
  // own, as a toolbox's own entities report theirs ("ADPART"); an empty
  // name drops it. Null when id has none.
  void setTypeNameOverride(AcDbObjectId id, const std::string& typeName);
  const std::string* typeNameOverride(AcDbObjectId id) const;

  // ---- Layers ---------------------------------------------------------------------
  LayerTable& layers() { return *layers_; }
  const LayerTable& layers() const { return *layers_; }
  ExtendedData& xdata() { return xdata_; }
  const ExtendedData& xdata() const { return xdata_; }

  // Deletes every object (the session is ending).
  void clear();

  // ---- Checks --------------------------------------------------------------------------
  // Objects of the drawing that are open now. The set is kept as objects
  // open and close, so the check after a call does not walk the drawing.
  std::vector<AcDbObjectId> openObjects() const;
  // An object of this drawing has ended its last open.
  void noteClosed(AcDbObjectId id);

  // ---- Changes -------------------------------------------------------------------------
  // Counts every change that can alter what the drawing shows: additions,
  // opens for write and their closes, erasures, moves into blocks. Equal
  // revisions mean an unchanged drawing (a pick may be reused).
  std::uint64_t revision() const { return revision_; }
  void touch() { ++revision_; }

 private:
  friend class AcDbBlockTableRecord;
  struct Entry {
    std::unique_ptr<AcDbObject> object;
    AcDbObjectId owner;
    // The object's state, kept here so that a walk over the drawing reads
    // it without looking the object up (it lives as long as the object).
    ObjectState* state = nullptr;
  };
  // Whether the entry holds an object that is not erased.
  static bool isLive(const Entry& e) { return e.object && !e.state->erased; }
  AcDbObjectId adopt(AcDbObject* object, AcDbObjectId owner);
  const Entry* entry(std::int32_t handle) const {
    return handle >= 0 && static_cast<std::size_t>(handle) < objects_.size()
               ? &objects_[static_cast<std::size_t>(handle)]
               : nullptr;
  }
  void noteOpened(AcDbObjectId id) { open_.push_back(id.handle()); }

  // Handles are handed out in order from two ranges: table records below
  // the objects'. Every id ever given stays known (contains), so that a
  // name of a deleted object is still recognised as this drawing's.
  static constexpr std::int32_t kFirstRecordHandle = 0x10;
  static constexpr std::int32_t kFirstHandle = 0x2a0;

  Session& session_;
  std::vector<Entry> objects_;  // by handle; an empty entry: no object
  std::map<std::int32_t, std::vector<AcDbObjectId>> blockContents_;  // by block handle
  std::map<std::string, AcDbObjectId> blocksByName_;                 // upper-case names
  std::map<std::int32_t, std::string> typeNameOverrides_;            // by entity handle
  // Handles open now, each once, in the order they opened: few at a time,
  // and most close in the reverse order.
  std::vector<std::int32_t> open_;
  std::uint64_t revision_ = 0;
  AcDbObjectId blockTableId_;
  AcDbObjectId modelSpaceId_;
  std::int32_t nextHandle_ = kFirstHandle;
  std::int32_t nextRecordHandle_ = kFirstRecordHandle;
  std::int32_t tag_;
  std::unique_ptr<LayerTable> layers_;
  ExtendedData xdata_;
};

}  // namespace nbemu
