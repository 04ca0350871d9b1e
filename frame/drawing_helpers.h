// Small drawing services the functions share: adding a new entity to model
// space, erasing one, and moving geometry into the three-real point form of
// the host's function interface.
#pragma once

#include "host/acdb.h"
#include "host/adsdefs.h"
#include "host/dbobject.h"

namespace nb {

// Adds entity (new, outside the drawing) to model space and closes it; newId
// gets its id. Answers 0. When the drawing refuses it, newId keeps the
// caller's value and the entity, which nobody else holds, is deleted.
int appendToModelSpace(AcDbObjectId& newId, AcDbEntity* entity);

// 1 when erased, 0 (with a message) when it cannot be opened for write.
int eraseEntity(AcDbObjectId id);

// Queued graphics drawn now, so that a highlight shows at once (the newer
// host queues them; the older one draws at once).
void flushGraphics();

void toAdsPoint(ads_point destination, const AcGePoint3d& point);
void toAdsPoint(ads_point destination, const AcGeVector3d& vector);
void copyAdsPoint(ads_point destination, const ads_point source);

}  // namespace nb
