// Freed blocks of one size kept for the next allocations of this thread, in
// an array of their addresses rather than linked through the blocks: a
// block that waited long is out of the cache, and a list through it would
// make every allocation wait for the block to be read before the next
// could be found. Taken last in, first out, so that the freshest come
// first.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace nbemu {

// Whether freed blocks wait for reuse at all. The address sanitizer must
// see every block come and go, so that a use after the end shows: under it
// none waits.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kReuseFreedBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kReuseFreedBlocks = false;
#else
inline constexpr bool kReuseFreedBlocks = true;
#endif
#else
inline constexpr bool kReuseFreedBlocks = true;
#endif

// Release gives a block back to whoever made it. A thread_local of this
// type has no destructor of its own: a CloseAtThreadEnd beside it calls
// close() when the thread ends, and a block freed after that goes straight
// back.
template <void (*Release)(void*), std::size_t Capacity>
class FreedBlocks {
 public:
  // A kept block, or null when none waits.
  void* take() noexcept {
    if (!kReuseFreedBlocks || count_ == 0) return nullptr;
    return blocks_[--count_];
  }

  // False when the block is not kept: it goes back then.
  bool keep(void* block) noexcept {
    if (!kReuseFreedBlocks || closed_) return false;
    if (blocks_ == nullptr) {
      blocks_ = static_cast<void**>(std::malloc(Capacity * sizeof(void*)));
      if (blocks_ == nullptr) return false;
    }
    if (count_ == Capacity) return false;
    blocks_[count_++] = block;
    return true;
  }

  void close() noexcept {
    closed_ = true;
    while (count_ > 0) Release(blocks_[--count_]);
    std::free(static_cast<void*>(blocks_));
    blocks_ = nullptr;
  }

 private:
  void** blocks_ = nullptr;
  std::size_t count_ = 0;
  bool closed_ = false;
};

// Closes the blocks it names when its thread ends. Declared thread_local
// beside them; its owner takes its address where it keeps a block, so that
// it is made on every thread that keeps one. Not a template itself:
// GCC 12 leaves out the destructor of a class template met only as a
// thread_local's.
class CloseAtThreadEnd {
 public:
  template <class Blocks>
  explicit CloseAtThreadEnd(Blocks& blocks)
      : blocks_(&blocks), close_([](void* b) { static_cast<Blocks*>(b)->close(); }) {}
  CloseAtThreadEnd(const CloseAtThreadEnd&) = delete;
  CloseAtThreadEnd& operator=(const CloseAtThreadEnd&) = delete;
  ~CloseAtThreadEnd() { close_(blocks_); }

 private:
  void* blocks_;
  void (*close_)(void*);
};

}  // namespace nbemu
