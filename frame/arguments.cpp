#include "frame/arguments.h"

namespace nb {

bool isNumberNode(const resbuf* node) {
  return node && (node->restype == RTSHORT || node->restype == RTLONG || node->restype == RTREAL ||
                  node->restype == RTANG);
}

double argToReal(const resbuf* node) {
  if (!node) return 0.0;
  switch (node->restype) {
    case RTSHORT:
      return node->resval.rint;
    case RTLONG:
      return node->resval.rlong;
    case RTREAL:
    case RTANG:
    case RTORINT:
      return node->resval.rreal;
    default:
      return 0.0;
  }
}

bool readPointNode(const resbuf* node, ads_point point) {
  if (!node || (node->restype != RT3DPOINT && node->restype != RTPOINT)) return false;
  point[0] = node->resval.rpoint[0];
  point[1] = node->resval.rpoint[1];
  point[2] = node->restype == RT3DPOINT ? node->resval.rpoint[2] : 0.0;
  return true;
}

EntityArgumentResult readEntityArgument(const resbuf* args) {
  EntityArgumentResult r;
  if (!args || args->restype == RTNIL) {
    r.kind = EntityArgument::kPick;
    return r;
  }
  const resbuf* node = args;
  if (node->restype == RTLB && node->rbnext) node = node->rbnext;
  if (node->restype != RTENAME) return r;
  r.kind = EntityArgument::kEntity;
  r.nameNode = node;
  acdbGetObjectId(r.id, node->resval.rlname);
  return r;
}

}  // namespace nb
