#include "emulator/db/database.h"

#include <algorithm>
#include <cctype>
#include <string>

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

bool isModelSpaceName(const std::string& name) {
  const std::size_t length = std::char_traits<char>::length(kModelSpace);
  if (name.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c =
        name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    if (c != kModelSpace[i]) return false;
  }
  return true;
}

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
  // Entities before the blocks that hold them (newest first); each leaves
  // its entry before it is deleted.
  for (std::size_t i = objects_.size(); i-- > 0;) std::move(objects_[i].object).reset();
  objects_.clear();
  open_.clear();
  ++revision_;
  blockContents_.clear();
  blocksByName_.clear();
}

AcDbObjectId Database::newObjectId() {
  return AcDbObjectId(nextHandle_++);
}

AcDbObjectId Database::newRecordId() {
  if (nextRecordHandle_ >= kFirstHandle) return newObjectId();
  return AcDbObjectId(nextRecordHandle_++);
}

void Database::nameOf(AcDbObjectId id, ads_name& name) const {
  name[0] = id.handle();
  name[1] = id.isNull() ? 0 : tag_;
}

AcDbObjectId Database::idOf(const ads_name name) const {
  if (!name || name[1] != tag_ || !contains(AcDbObjectId(name[0]))) return AcDbObjectId::kNull;
  return AcDbObjectId(name[0]);
}

AcDbObjectId Database::adopt(AcDbObject* object, AcDbObjectId owner) {
  AcDbObjectId id = newObjectId();
  ObjectAccess::adopt(*object, id, this);
  if (auto* outside = OutsideObjects::active())
    outside->gone(object, stateOf(*object).outsideSerial);
  const auto slot = static_cast<std::size_t>(id.handle());
  if (objects_.size() <= slot) objects_.resize(slot + 1);
  objects_[slot] = Entry{std::unique_ptr<AcDbObject>(object), owner, &stateOf(*object)};
  return id;
}

Acad::ErrorStatus Database::addEntity(AcDbBlockTableRecord& block, AcDbEntity* entity,
                                      AcDbObjectId& id) {
  if (!entity) return Acad::eNullObjectId;
  if (!entity->objectId().isNull()) return Acad::eAlreadyInDb;
  AcDbObjectId blockId = block.objectId();
  auto contents = blockContents_.find(blockId.handle());
  if (contents == blockContents_.end()) return Acad::eNotInDatabase;
  id = adopt(entity, blockId);
  ObjectAccess::writer(*entity) = true;  // open for write, as appended
  noteOpened(id);
  ++revision_;
  contents->second.push_back(id);
  layers_->adopt(id);
  modeler::prepareForQueries(*entity);
  return Acad::eOk;
}

AcDbObject* Database::peek(AcDbObjectId id) const {
  const Entry* e = entry(id.handle());
  return e ? e->object.get() : nullptr;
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
  ObjectState& state = stateOf(*o);
  if (state.erased && !openErased) return Acad::eWasErased;
  if (session_.faults().shouldFail("open")) return Acad::eAtMaxReaders;
  if (state.writer) return Acad::eWasOpenedForWrite;
  const bool wasOpen = state.readers > 0;
  if (mode == AcDb::kForWrite) {
    if (wasOpen) return Acad::eWasOpenedForRead;
    state.writer = true;
    ++revision_;
  } else {
    ++state.readers;
  }
  if (!wasOpen) noteOpened(id);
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
  // Model space is asked for with every entity added: no copy of the name.
  if (isModelSpaceName(name)) return modelSpace();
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
    if (!entry(id.handle()) || !peek(id)) continue;
    AcDbObjectId& owner = objects_[static_cast<std::size_t>(id.handle())].owner;
    auto& from = blockContents_[owner.handle()];
    from.erase(std::remove(from.begin(), from.end(), id), from.end());
    owner = block.objectId();
    target.push_back(id);
  }
}

std::vector<AcDbObjectId> Database::entitiesOf(const AcDbBlockTableRecord& block) const {
  std::vector<AcDbObjectId> ids;
  auto it = blockContents_.find(block.objectId().handle());
  if (it == blockContents_.end()) return ids;
  for (AcDbObjectId id : it->second)
    if (const Entry* e = entry(id.handle()); e && isLive(*e)) ids.push_back(id);
  return ids;
}

AcDbObjectId Database::ownerOf(AcDbObjectId id) const {
  const Entry* e = entry(id.handle());
  return e && e->object ? e->owner : AcDbObjectId::kNull;
}

AcDbObjectId Database::lastEntity() const {
  const auto& ms = blockContents_.at(modelSpaceId_.handle());
  for (auto it = ms.rbegin(); it != ms.rend(); ++it)
    if (const Entry* e = entry(it->handle()); e && isLive(*e)) return *it;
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
  std::vector<std::int32_t> handles = open_;
  std::sort(handles.begin(), handles.end());
  std::vector<AcDbObjectId> open;
  open.reserve(handles.size());
  for (std::int32_t handle : handles) open.push_back(AcDbObjectId(handle));
  return open;
}

void Database::noteClosed(AcDbObjectId id) {
  // The latest open is the likeliest to close.
  auto it = std::find(open_.rbegin(), open_.rend(), id.handle());
  if (it != open_.rend()) open_.erase(std::next(it).base());
}

Acad::ErrorStatus Database::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  AcDbObject* o = nullptr;
  Acad::ErrorStatus es = open(o, blockTableId_, mode, false);
  table = static_cast<AcDbBlockTable*>(o);
  return es;
}

}  // namespace nbemu
