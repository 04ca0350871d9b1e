#include "picking/selection_argument.h"

namespace nb {

bool selectionArgumentPoint(const resbuf* args, ads_point point) {
  const resbuf* node = args && args->rbnext ? args->rbnext->rbnext : nullptr;
  if (!node || (node->restype != RT3DPOINT && node->restype != RTPOINT)) return false;
  point[0] = node->resval.rpoint[0];
  point[1] = node->resval.rpoint[1];
  point[2] = node->restype == RT3DPOINT ? node->resval.rpoint[2] : 0.0;
  return true;
}

}  // namespace nb
