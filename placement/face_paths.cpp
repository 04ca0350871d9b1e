#include "placement/face_paths.h"

namespace nb {

int facePathsAtEdge(const AcDbEntity* entity, int gsMarker, PathArray& paths) {
  return pathsAtMarker(*entity, AcDb::kFaceSubentType, gsMarker, paths);
}

}  // namespace nb
