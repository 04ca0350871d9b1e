#include "placement/face_paths.h"

namespace nb {

int facePathsAtEdge(const AcDbEntity* entity, int gsMarker, PathArray& paths) {
  int count = 0;
  AcDbFullSubentPath* raw = nullptr;
  entity->getSubentPathsAtGsMarker(AcDb::kFaceSubentType, gsMarker, AcGePoint3d::kOrigin,
                                   AcGeMatrix3d::kIdentity, count, raw, 0, nullptr);
  paths.reset(raw);
  return raw ? count : 0;
}

}  // namespace nb
