// What a block reference answers through its block's entities: marker
// queries down an insert stack, explode and extents.
#pragma once

#include "host/dbblocks.h"

namespace nbemu {

Acad::ErrorStatus referencePathsAtMarker(const AcDbBlockReference& reference, AcDb::SubentType type,
                                         int gsMark, const AcGePoint3d& pickPoint,
                                         const AcGeMatrix3d& viewXform, int& numPaths,
                                         AcDbFullSubentPath*& subentPaths, int numInserts,
                                         AcDbObjectId* entAndInsertStack);
Acad::ErrorStatus explodeReference(const AcDbBlockReference& reference,
                                   AcDbVoidPtrArray& entitySet);
Acad::ErrorStatus referenceExtents(const AcDbBlockReference& reference, AcDbExtents& extents);

}  // namespace nbemu
