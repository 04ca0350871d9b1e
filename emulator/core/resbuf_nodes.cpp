#include "emulator/core/resbuf_nodes.h"

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "emulator/lisp/freed_blocks.h"

namespace nbemu {

namespace {

// Released nodes wait for the next ones: a call's result lists are made
// and released node by node, and the C runtime keeps only a few freed
// blocks of a size at hand. They stay blocks of the C runtime's heap, so
// whoever frees one later may free it as before.
constexpr std::size_t kMaxSpares = 4096;  // about 160 kB

void freeBlock(void* block) {
  std::free(block);
}
thread_local FreedBlocks<freeBlock, kMaxSpares> t_spares;

// The spares go back to the C runtime when the thread ends.
thread_local CloseAtThreadEnd t_sparesRelease(t_spares);

void releaseNode(resbuf* node) {
  // A block a module made itself may be of another size: only the host's
  // own kind waits.
  if (kReuseFreedBlocks && malloc_usable_size(node) >= sizeof(resbuf)) {
    (void)&t_sparesRelease;  // makes sure the release runs on this thread
    if (t_spares.keep(node)) return;
  }
  std::free(node);
}

}  // namespace

bool nodeOwnsString(short type) {
  return type == RTSTR || type == RTDXF0 || type == -4 || (type >= 0 && type <= 9) ||
         (type >= 100 && type <= 109) || (type >= 300 && type <= 309) ||
         (type >= 410 && type <= 419) || type == 999 ||
         (type >= 1000 && type <= 1009 && type != 1004);
}

resbuf* newNode(short type) {
  auto* rb = static_cast<resbuf*>(t_spares.take());
  if (!rb) rb = static_cast<resbuf*>(std::malloc(sizeof(resbuf)));
  if (rb) clearNode(*rb, type);
  return rb;
}

// Field by field: a clear of the whole block the compiler would turn back
// into calloc, which the C runtime never serves from its cache of freed
// blocks.
void clearNode(resbuf& node, short type) {
  node.rbnext = nullptr;
  node.restype = type;
  std::memset(&node.resval, 0, sizeof node.resval);
}

void freeChain(resbuf* chain) {
  while (chain) {
    resbuf* next = chain->rbnext;
    if (nodeOwnsString(chain->restype)) std::free(chain->resval.rstring);
    releaseNode(chain);
    chain = next;
  }
}

}  // namespace nbemu
