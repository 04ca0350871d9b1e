#include "emulator/db/database.h"

#include <algorithm>
#include <cctype>

#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/db/outside_objects.h"
#include "emulator/modeler/modeler.h"

namespace nbemu {

namespace {

// Each drawing of the process gets its own tag.
std::int32_t nextDrawingTag() {
  static std::int32_t tag = 0x4e42;
  return tag++;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const char* const kModelSpace = "*MODEL_SPACE";

}  // namespace

Database::Database(Session& session) : session_(session), tag_(nextDrawingTag()) {
  auto* table = new AcDbBlockTable();
  blockTableId_ = adopt(table, AcDbObjectId::kNull);
  auto* modelSpace = new AcDbBlockTableRecord();
  stateOf(*modelSpace).name = kModelSpace;
  modelSpaceId_ = adopt(modelSpace, blockTableId_);
  blocksByName_[kModelSpace] = modelSpaceId_;
  blockContents_[modelSpaceId_.handle()];
  layers_ = std::make_unique<LayerTable>(*this);
}

Database::~Database() {
  clear();
}

void Database::clear() {
  // Entities before the blocks that hold them; each leaves as it is deleted.
  while (!objects_.empty()) objects_.erase(std::prev(objects_.end()));
  open_.clear();
  ++revision_;
  blockContents_.clear();
  blocksByName_.clear();
}

AcDbObjectId Database::newObjectId() {
  AcDbObjectId id(nextHandle_++);
  ids_.insert(id.handle());
  return id;
}

AcDbObjectId Database::newRecordId() {
  if (nextRecordHandle_ >= 0x2a0) return newObjectId();
  AcDbObjectId id(nextRecordHandle_++);
  ids_.insert(id.handle());
  return id;
}

void Database::nameOf(AcDbObjectId id, ads_name& name) const {
  name[0] = id.handle();
  name[1] = id.isNull() ? 0 : tag_;
}

AcDbObjectId Database::idOf(const ads_name name) const {
  if (!name || name[1] != tag_ || !ids_.count(name[0])) return AcDbObjectId::kNull;
  return AcDbObjectId(name[0]);
}

AcDbObjectId Database::adopt(AcDbObject* object, AcDbObjectId owner) {
  AcDbObjectId id = newObjectId();
  ObjectAccess::adopt(*object, id, this);
  if (auto* outside = OutsideObjects::active()) outside->gone(object);
  objects_[id.handle()] = Entry{std::unique_ptr<AcDbObject>(object), owner};
  return id;
}

Acad::ErrorStatus Database::addEntity(AcDbBlockTableRecord& block, AcDbEntity* entity,
                                      AcDbObjectId& id) {
  if (!entity) return Acad::eNullObjectId;
  if (!entity->objectId().isNull()) return Acad::eAlreadyInDb;
  AcDbObjectId blockId = block.objectId();
  if (!blockContents_.count(blockId.handle())) return Acad::eNotInDatabase;
  id = adopt(entity, blockId);
  ObjectAccess::writer(*entity) = true;  // open for write, as appended
  open_.insert(id.handle());
  ++revision_;
  blockContents_[blockId.handle()].push_back(id);
  layers_->adopt(id);
  modeler::prepareForQueries(*entity);
  return Acad::eOk;
}

AcDbObject* Database::peek(AcDbObjectId id) const {
  auto it = objects_.find(id.handle());
  return it == objects_.end() ? nullptr : it->second.object.get();
}

AcDbEntity* Database::peekEntity(AcDbObjectId id) const {
  return AcDbEntity::cast(peek(id));
}

Acad::ErrorStatus Database::open(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased) {
  object = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbObject* o = peek(id);
  if (!o) return Acad::eUnknownHandle;
  if (o->isErased() && !openErased) return Acad::eWasErased;
  if (session_.faults().shouldFail("open")) return Acad::eAtMaxReaders;
  bool& writer = ObjectAccess::writer(*o);
  int& readers = ObjectAccess::readers(*o);
  if (writer) return Acad::eWasOpenedForWrite;
  if (mode == AcDb::kForWrite) {
    if (readers > 0) return Acad::eWasOpenedForRead;
    writer = true;
    ++revision_;
  } else {
    ++readers;
  }
  open_.insert(id.handle());
  object = o;
  return Acad::eOk;
}

void Database::eraseNow(AcDbObjectId id, bool erasing) {
  if (AcDbObject* o = peek(id)) ObjectAccess::erased(*o) = erasing;
  ++revision_;
}

std::vector<AcDbObjectId> Database::blockIds() const {
  std::vector<AcDbObjectId> ids;
  for (const auto& [name, id] : blocksByName_)
    if (id != modelSpaceId_) ids.push_back(id);
  std::sort(ids.begin(), ids.end(),
            [](AcDbObjectId a, AcDbObjectId b) { return a.handle() < b.handle(); });
  return ids;
}

AcDbBlockTableRecord* Database::modelSpace() const {
  return static_cast<AcDbBlockTableRecord*>(peek(modelSpaceId_));
}

AcDbBlockTableRecord* Database::block(const std::string& name) const {
  auto it = blocksByName_.find(upper(name));
  return it == blocksByName_.end() ? nullptr : static_cast<AcDbBlockTableRecord*>(peek(it->second));
}

AcDbBlockTableRecord* Database::createBlock(const std::string& name) {
  if (name.empty() || block(name)) return nullptr;
  auto* record = new AcDbBlockTableRecord();
  stateOf(*record).name = name;
  AcDbObjectId id = adopt(record, blockTableId_);
  blocksByName_[upper(name)] = id;
  blockContents_[id.handle()];
  ++revision_;
  return record;
}

void Database::moveToBlock(const std::vector<AcDbObjectId>& ids, AcDbBlockTableRecord& block) {
  auto& target = blockContents_[block.objectId().handle()];
  ++revision_;
  for (AcDbObjectId id : ids) {
    auto entry = objects_.find(id.handle());
    if (entry == objects_.end()) continue;
    auto& from = blockContents_[entry->second.owner.handle()];
    from.erase(std::remove(from.begin(), from.end(), id), from.end());
    entry->second.owner = block.objectId();
    target.push_back(id);
  }
}

std::vector<AcDbObjectId> Database::entitiesOf(const AcDbBlockTableRecord& block) const {
  std::vector<AcDbObjectId> ids;
  auto it = blockContents_.find(block.objectId().handle());
  if (it == blockContents_.end()) return ids;
  for (AcDbObjectId id : it->second)
    if (AcDbObject* o = peek(id); o && !o->isErased()) ids.push_back(id);
  return ids;
}

AcDbObjectId Database::ownerOf(AcDbObjectId id) const {
  auto it = objects_.find(id.handle());
  return it == objects_.end() ? AcDbObjectId::kNull : it->second.owner;
}

AcDbObjectId Database::lastEntity() const {
  const auto& ms = blockContents_.at(modelSpaceId_.handle());
  for (auto it = ms.rbegin(); it != ms.rend(); ++it)
    if (AcDbObject* o = peek(*it); o && !o->isErased()) return *it;
  return AcDbObjectId::kNull;
}

void Database::setTypeNameOverride(AcDbObjectId id, const std::string& typeName) {
  if (typeName.empty())
    typeNameOverrides_.erase(id.handle());
  else
    typeNameOverrides_[id.handle()] = typeName;
}

const std::string* Database::typeNameOverride(AcDbObjectId id) const {
  auto found = typeNameOverrides_.find(id.handle());
  return found == typeNameOverrides_.end() ? nullptr : &found->second;
}

std::vector<AcDbObjectId> Database::openObjects() const {
  std::vector<AcDbObjectId> open;
  open.reserve(open_.size());
  for (std::int32_t handle : open_) open.push_back(AcDbObjectId(handle));
  return open;
}

void Database::noteClosed(AcDbObjectId id) {
  open_.erase(id.handle());
}

Acad::ErrorStatus Database::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  AcDbObject* o = nullptr;
  Acad::ErrorStatus es = open(o, blockTableId_, mode, false);
  table = static_cast<AcDbBlockTable*>(o);
  return es;
}

}  // namespace nbemu
