#include "insertface/insert_face_arguments.h"

#include "frame/arguments.h"

namespace nb {

namespace {

// The argument after the one at node: a list counts as one argument.
const resbuf* nextArgument(const resbuf* node) {
  if (node->restype == RTLB) {
    int depth = 0;
    for (; node; node = node->rbnext) {
      if (node->restype == RTLB) ++depth;
      if (node->restype == RTLE && --depth == 0) break;
    }
    return node ? node->rbnext : nullptr;
  }
  return node->rbnext;
}

}  // namespace

InsertFaceMode insertFaceMode(const resbuf* args) {
  if (args && args->restype == RTSHORT) {
    switch (args->resval.rint) {
      case 2:
        return InsertFaceMode::kPickAsking;
      case 3:
        return InsertFaceMode::kAtPoint;
      default:
        break;
    }
  }
  return InsertFaceMode::kPick;
}

bool selectionPoint(const resbuf* args, ads_point point) {
  const resbuf* node = args;
  for (int skip = 0; node && skip < 3; ++skip) node = nextArgument(node);
  return readPointNode(node, point);
}

}  // namespace nb
