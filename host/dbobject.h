// Database objects and entities: opening state, erasing, copying, and what
// every entity answers (subentities, highlight, transform, extents).
#pragma once

#include "host/acdb.h"
#include "host/acrx.h"
#include "host/ge/acge.h"

class AcDbDatabase;
class AcDbEntity;

typedef AcArray<void*> AcDbVoidPtrArray;

namespace AcDb {
enum Visibility { kVisible = 0, kInvisible = 1 };
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
}  // namespace AcDb

// ---- Extents ------------------------------------------------------------------
class AcDbExtents {
 public:
  AcDbExtents() = default;
  AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : min_(min), max_(max) {}
  const AcGePoint3d& minPoint() const { return min_; }
  const AcGePoint3d& maxPoint() const { return max_; }
  void set(const AcGePoint3d& min, const AcGePoint3d& max) {
    min_ = min;
    max_ = max;
  }

 private:
  AcGePoint3d min_, max_;
};

// ---- Objects ------------------------------------------------------------------
// An object made with new lives outside the drawing and is the maker's to
// delete, until appendAcDbEntity hands it to the drawing; from then on it is
// opened by id and closed, never deleted.
class NB_HOST_API AcDbObject : public AcRxObject {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbObject);
  AcDbObject();
  ~AcDbObject() override;
  AcDbObject(const AcDbObject&) = delete;
  AcDbObject& operator=(const AcDbObject&) = delete;

  AcDbObjectId objectId() const;
  AcDbDatabase* database() const;

  // Ends one open (read or write). eOk, or an error status when the object
  // is not open or the close is refused.
  Acad::ErrorStatus close();
  // Erases (true) or unerases (false) an object open for write.
  Acad::ErrorStatus erase(bool erasing = true);
  bool isErased() const;
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNewObject() const;  // outside the drawing

  // A copy outside the drawing (an entity's copy is an entity of its class).
  virtual AcRxObject* clone() const;

 protected:
  // Refuses changes of a drawing object that is not open for write.
  Acad::ErrorStatus assertWriteEnabled() const;
};

// ---- Entities ------------------------------------------------------------------
class NB_HOST_API AcDbEntity : public AcDbObject {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbEntity);
  AcDbEntity();
  ~AcDbEntity() override;

  // The paths of the subentities of type at a GS marker. Asked of a block
  // reference, entAndInsertStack holds the ids from the innermost entity to
  // this reference (numInserts + 1 of them) and the paths carry them. The
  // caller delete[]s the array it is given (none when numPaths is 0).
  virtual Acad::ErrorStatus getSubentPathsAtGsMarker(
      AcDb::SubentType type, int gsMark, const AcGePoint3d& pickPoint,
      const AcGeMatrix3d& viewXform, int& numPaths, AcDbFullSubentPath*& subentPaths,
      int numInserts = 0, AcDbObjectId* entAndInsertStack = nullptr) const;
  // A new entity outside the drawing for one subentity (only the path's type
  // and index are read), in this entity's own coordinates; null past the
  // last index or for a type the entity has none of.
  virtual AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const;

  // The display's highlight of the whole entity (a path of type 0) or of a
  // subentity; it lasts until undone.
  virtual Acad::ErrorStatus highlight(const AcDbFullSubentPath& path = kNullSubent,
                                      bool highlightAll = false) const;
  virtual Acad::ErrorStatus unhighlight(const AcDbFullSubentPath& path = kNullSubent,
                                        bool highlightAll = false) const;

  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  // New entities outside the drawing, appended as AcDbEntity* to the set.
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
  // Minimum and maximum corners in the entity's own coordinates.
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  // A copy of the same class, with its shape, outside the drawing.
  AcRxObject* clone() const override;

  Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);
  AcDb::Visibility visibility() const;

  // The type name of the entity's definition list (group 0): "3DSOLID",
  // "REGION", "LINE", ...
  virtual const char* typeName() const;
};

// Opens the object of id. Read opens may overlap; a write open is exclusive;
// an erased object opens only with openErased.
NB_HOST_API Acad::ErrorStatus acdbOpenObject(AcDbObject*& object, AcDbObjectId id,
                                             AcDb::OpenMode mode, bool openErased = false);
NB_HOST_API Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id,
                                                 AcDb::OpenMode mode, bool openErased = false);
