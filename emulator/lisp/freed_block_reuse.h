// Whether freed blocks (LISP value nodes, result-buffer nodes) may wait on
// a free list for reuse. The address sanitizer must see every block come
// and go, so that a use after the end shows: under it none waits.
#pragma once

namespace nbemu {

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

}  // namespace nbemu
