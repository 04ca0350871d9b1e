// A solid turned into separate entities in model space: one for each face and
// one for each edge of each face, with their names as a nested LISP list.
#pragma once

#include "frame/result_list.h"
#include "host/acdb.h"

namespace nb {

// Appends (entity ((face (edge ...)) ...)) to list: 1 done, 0 failed.
// containers: the entity's container chain (empty when it has none, and
// always in the older host); with exactly two entries and transformFaces
// set, the faces are moved by the block reference's transform into the
// coordinates it stands in.
int collectSubentPaths(AcDbObjectId entityId, ResultList& list, const AcDbObjectIdArray& containers,
                       int transformFaces);
// No containers, nothing transformed.
int collectSubentPaths(AcDbObjectId entityId, ResultList& list);

// A chain of RTENAME nodes, one per subentity in index order, each naming a
// new model-space entity; null on failure or when there is none.
resbuf* collectFaceEntities(AcDbObjectId entityId, const AcDbObjectIdArray& containers,
                            int transformFaces);
resbuf* collectEdgeEntities(AcDbObjectId entityId, const AcDbObjectIdArray& containers,
                            int transformFaces);

}  // namespace nb
