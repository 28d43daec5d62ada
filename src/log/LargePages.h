#pragma once

#include <cstddef>

// Memory for blocks and arrays a long log reads and writes all over: in large pages where the
// system has them, so that the processor's cache of page addresses covers far more of it.
namespace LargePages {

inline constexpr std::size_t kSize = std::size_t(2) << 20;

// `bytes` rounded up to whole large pages, aligned to one; given back with std::free. Throws
// std::bad_alloc when there is no memory.
void* allocate(std::size_t bytes);

} // namespace LargePages
