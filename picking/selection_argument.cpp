#include "picking/selection_argument.h"

#include "frame/arguments.h"

namespace nb {

bool selectionArgumentPoint(const resbuf* args, ads_point point) {
  const resbuf* node = args && args->rbnext ? args->rbnext->rbnext : nullptr;
  return readPointNode(node, point);
}

}  // namespace nb
