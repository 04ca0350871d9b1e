#include "frame/module_heap.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace nb::heap {

namespace {
std::size_t runtimeMsize(void* block) {
  return block ? malloc_usable_size(block) : 0;
}
char* runtimeStrdup(const char* text) {
  return text ? ::strdup(text) : nullptr;
}

AcrxHostHeap g_heap = {std::malloc,  std::free,    std::calloc,
                       std::realloc, runtimeMsize, runtimeStrdup};
}  // namespace

void bindToHost(const AcrxHostHeap* host) {
  if (host) g_heap = *host;
}

void* allocate(std::size_t size) {
  return g_heap.malloc(size);
}
void release(void* block) {
  g_heap.free(block);
}
void* allocateZeroed(std::size_t count, std::size_t size) {
  return g_heap.calloc(count, size);
}
void* reallocate(void* block, std::size_t size) {
  return g_heap.realloc(block, size);
}
std::size_t blockSize(void* block) {
  return g_heap.msize(block);
}
char* duplicate(const char* text) {
  return g_heap.strdup(text);
}

}  // namespace nb::heap
