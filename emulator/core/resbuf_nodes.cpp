#include "emulator/core/resbuf_nodes.h"

#include <cstdlib>
#include <cstring>

namespace nbemu {

bool nodeOwnsString(short type) {
  return type == RTSTR || type == RTDXF0 || type == -4 || (type >= 0 && type <= 9) ||
         (type >= 100 && type <= 109) || (type >= 300 && type <= 309) ||
         (type >= 410 && type <= 419) || type == 999 ||
         (type >= 1000 && type <= 1009 && type != 1004);
}

resbuf* newNode(short type) {
  auto* rb = static_cast<resbuf*>(std::malloc(sizeof(resbuf)));
  if (rb) clearNode(*rb, type);
  return rb;
}

// Field by field: a clear of the whole block the compiler would turn back
// into calloc, which the C runtime never serves from its per-thread cache
// of freed blocks, and a call's lists are made and released node by node.
void clearNode(resbuf& node, short type) {
  node.rbnext = nullptr;
  node.restype = type;
  std::memset(&node.resval, 0, sizeof node.resval);
}

void freeChain(resbuf* chain) {
  while (chain) {
    resbuf* next = chain->rbnext;
    if (nodeOwnsString(chain->restype)) std::free(chain->resval.rstring);
    std::free(chain);
    chain = next;
  }
}

}  // namespace nbemu
