// The host's heap. Memory that passes between a module and the host (the
// strings of result buffers, which ads_relrb frees) must come from one heap;
// a module built for the older host binds its allocation functions to these.
#pragma once

#include <cstddef>

#include "host/hostexport.h"

struct AcrxHostHeap {
  void* (*malloc)(std::size_t size);
  void (*free)(void* block);
  void* (*calloc)(std::size_t count, std::size_t size);
  void* (*realloc)(void* block, std::size_t size);
  std::size_t (*msize)(void* block);  // usable size of a block
  char* (*strdup)(const char* text);
};

extern "C" NB_HOST_API const AcrxHostHeap* acrxHostHeap();
