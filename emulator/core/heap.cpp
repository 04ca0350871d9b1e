// The host's heap, handed to modules that allocate what the host frees.
#include "host/heap.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {
void* hostMalloc(std::size_t size) {
  return std::malloc(size);
}
void hostFree(void* block) {
  std::free(block);
}
void* hostCalloc(std::size_t n, std::size_t size) {
  return std::calloc(n, size);
}
void* hostRealloc(void* block, std::size_t size) {
  return std::realloc(block, size);
}
std::size_t hostMsize(void* block) {
  return block ? malloc_usable_size(block) : 0;
}
char* hostStrdup(const char* text) {
  return text ? ::strdup(text) : nullptr;
}

const AcrxHostHeap kHostHeap = {hostMalloc,  hostFree,  hostCalloc,
                                hostRealloc, hostMsize, hostStrdup};
}  // namespace

const AcrxHostHeap* acrxHostHeap() {
  return &kHostHeap;
}
