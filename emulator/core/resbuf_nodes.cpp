#include "emulator/core/resbuf_nodes.h"

#include <cstdlib>

namespace nbemu {

bool nodeOwnsString(short type) {
  return type == RTSTR || type == RTDXF0 || type == -4 || (type >= 0 && type <= 9) ||
         (type >= 100 && type <= 109) || (type >= 300 && type <= 309) ||
         (type >= 410 && type <= 419) || type == 999 ||
         (type >= 1000 && type <= 1009 && type != 1004);
}

resbuf* newNode(short type) {
  auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  if (rb) rb->restype = type;
  return rb;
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
