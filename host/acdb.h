// The host's drawing database as modules see it: error statuses, object ids
// and their conversion to and from entity names, subentity ids and paths.
#pragma once

#include <cstdint>

#include "host/acarray.h"
#include "host/adsdefs.h"
#include "host/hostexport.h"

// ---- Error statuses of the object interface -----------------------------------
namespace Acad {
enum ErrorStatus {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eInvalidInput = 3,
  eOutOfMemory = 5,
  eKeyNotFound = 6,
  eNullObjectId = 7,
  eInvalidIndex = 8,
  eWasErased = 20,
  eNotOpenForRead = 21,
  eNotOpenForWrite = 22,
  eWasOpenedForRead = 23,
  eWasOpenedForWrite = 24,
  eAtMaxReaders = 25,
  eWasNotOpenForRead = 26,
  eNotInDatabase = 27,
  eAlreadyInDb = 28,
  eGeneralModelingFailure = 29,
  eUnknownHandle = 30,
  eInvalidAdsName = 31
};
}  // namespace Acad

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum SubentType {
  kNullSubentType = 0,
  kFaceSubentType = 1,
  kEdgeSubentType = 2,
  kVertexSubentType = 3
};
}  // namespace AcDb

// ---- Object ids ------------------------------------------------------------------
// The host's handle of a database object. The null id names nothing.
class AcDbObjectId {
 public:
  constexpr AcDbObjectId() = default;
  constexpr explicit AcDbObjectId(std::int32_t handle) : handle_(handle) {}

  NB_HOST_API static const AcDbObjectId kNull;

  constexpr bool isNull() const { return handle_ == 0; }
  constexpr std::int32_t handle() const { return handle_; }
  void setNull() { handle_ = 0; }

  friend constexpr bool operator==(AcDbObjectId a, AcDbObjectId b) {
    return a.handle_ == b.handle_;
  }
  friend constexpr bool operator!=(AcDbObjectId a, AcDbObjectId b) {
    return a.handle_ != b.handle_;
  }
  friend constexpr bool operator<(AcDbObjectId a, AcDbObjectId b) { return a.handle_ < b.handle_; }

 private:
  std::int32_t handle_ = 0;
};

typedef AcArray<AcDbObjectId> AcDbObjectIdArray;

// An entity name names an object of the current drawing; an unknown name
// gives the null id. Both answer eOk or an error status.
NB_HOST_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
NB_HOST_API Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id);

// ---- Subentities ------------------------------------------------------------------
class AcDbSubentId {
 public:
  AcDbSubentId() = default;
  AcDbSubentId(AcDb::SubentType type, std::int32_t index) : type_(type), index_(index) {}

  AcDb::SubentType type() const { return type_; }
  std::int32_t index() const { return index_; }
  void setType(AcDb::SubentType type) { type_ = type; }
  void setIndex(std::int32_t index) { index_ = index; }

  friend bool operator==(const AcDbSubentId& a, const AcDbSubentId& b) {
    return a.type_ == b.type_ && a.index_ == b.index_;
  }
  friend bool operator!=(const AcDbSubentId& a, const AcDbSubentId& b) { return !(a == b); }

 private:
  AcDb::SubentType type_ = AcDb::kNullSubentType;
  std::int32_t index_ = 0;
};

// A subentity of an entity, reached through the ids of the entity and the
// block references that contain it. Empty by default.
class AcDbFullSubentPath {
 public:
  AcDbFullSubentPath() = default;
  AcDbFullSubentPath(AcDb::SubentType type, std::int32_t index) : subent_(type, index) {}
  AcDbFullSubentPath(AcDbObjectId id, AcDbSubentId subent) : subent_(subent) { ids_.append(id); }
  AcDbFullSubentPath(AcDbObjectId id, AcDb::SubentType type, std::int32_t index)
      : AcDbFullSubentPath(id, AcDbSubentId(type, index)) {}
  AcDbFullSubentPath(const AcDbObjectIdArray& ids, AcDbSubentId subent)
      : ids_(ids), subent_(subent) {}

  AcDbObjectIdArray& objectIds() { return ids_; }
  const AcDbObjectIdArray& objectIds() const { return ids_; }
  AcDbSubentId& subentId() { return subent_; }
  const AcDbSubentId& subentId() const { return subent_; }

  friend bool operator==(const AcDbFullSubentPath& a, const AcDbFullSubentPath& b) {
    if (a.subent_ != b.subent_ || a.ids_.length() != b.ids_.length()) return false;
    for (int i = 0; i < a.ids_.length(); ++i)
      if (a.ids_[i] != b.ids_[i]) return false;
    return true;
  }
  friend bool operator!=(const AcDbFullSubentPath& a, const AcDbFullSubentPath& b) {
    return !(a == b);
  }

 private:
  AcDbObjectIdArray ids_;
  AcDbSubentId subent_;
};

// The whole entity as a subentity path (null id, type 0, index 0). Modules for
// the older host use this one; newer ones make their own at start-up.
extern NB_HOST_API const AcDbFullSubentPath kNullSubent;
