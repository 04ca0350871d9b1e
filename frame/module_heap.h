// The heap the module allocates from whenever the memory may be freed by the
// host (strings in result buffers). The module for the older host binds it
// to the host's own heap at start-up; the newer host shares the C runtime's.
#pragma once

#include <cstddef>

#include "host/heap.h"

namespace nb::heap {

void bindToHost(const AcrxHostHeap* host);

void* allocate(std::size_t size);
void release(void* block);
void* allocateZeroed(std::size_t count, std::size_t size);
void* reallocate(void* block, std::size_t size);
std::size_t blockSize(void* block);
char* duplicate(const char* text);

}  // namespace nb::heap
