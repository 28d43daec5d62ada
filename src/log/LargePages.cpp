/*
 * Allocates heap blocks in whole large pages, advising Linux to use them.
 */
#include "LargePages.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace LargePages {

void* allocate(std::size_t bytes)
{
    // 3 MiB becomes 4 MiB; aligned_alloc wants a multiple.
    const std::size_t rounded = (bytes + kSize - 1) / kSize * kSize;
    void* memory = std::aligned_alloc(kSize, rounded);
    if (!memory)
        throw std::bad_alloc();
#ifdef __linux__
    ::madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    return memory;
}

} // namespace LargePages
