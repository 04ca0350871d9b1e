// The drawing: its block table, model space and the named blocks, and the
// references that insert a block.
#pragma once

#include "host/dbobject.h"

class AcDbBlockTableRecord;

class NB_HOST_API AcDbBlockReference : public AcDbEntity {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbBlockReference);
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);

  AcDbObjectId blockTableRecord() const;
  AcGePoint3d position() const;
  // From the block definition's coordinates to those the reference stands in.
  AcGeMatrix3d blockTransform() const;
  Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& transform);
  const char* typeName() const override { return "INSERT"; }

 private:
  AcDbObjectId block_;
  AcGeMatrix3d transform_;
};

class NB_HOST_API AcDbBlockTableRecord : public AcDbObject {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbBlockTableRecord);
  AcDbBlockTableRecord();

  const char* name() const;
  // Adds entity (new, outside the drawing) to this block; it stays open for
  // write and the caller closes it. id keeps its value on failure.
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
  // The ids of the block's entities, in the order they were added.
  AcDbObjectIdArray entityIds() const;
};

class NB_HOST_API AcDbBlockTable : public AcDbObject {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbBlockTable);
  AcDbBlockTable();

  // "*MODEL_SPACE" or a block's name (case-insensitive), opened as asked.
  Acad::ErrorStatus getAt(const char* name, AcDbBlockTableRecord*& record,
                          AcDb::OpenMode mode) const;
  Acad::ErrorStatus getAt(const char* name, AcDbObjectId& id) const;
  bool has(const char* name) const;
};

class NB_HOST_API AcDbDatabase {
 public:
  virtual ~AcDbDatabase();
  virtual Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) = 0;
};

// The current drawing.
NB_HOST_API AcDbDatabase* acdbCurDwg();
