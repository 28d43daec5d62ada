#pragma once

#include <cstddef>

// Memory for the texts of QSO records. A long log holds a million small texts: one heap block
// each would cost a call into the heap, its bookkeeping bytes and, in a fresh process, a page
// fault every few dozen records. Small texts are cut instead from blocks of 2 MiB (asked for
// with large pages), one block being filled by each thread; a block goes back to the system
// when the last text cut from it is freed, on whichever thread that happens. Texts freed in
// between leave their bytes unused in the block.
namespace TextBlocks {

void* allocate(std::size_t bytes);
// `bytes` is what allocate() was given for `p`.
void deallocate(void* p, std::size_t bytes) noexcept;

// The allocator of a record's text buffer.
template <typename T> struct Allocator
{
    using value_type = T;

    Allocator() = default;
    template <typename U> Allocator(const Allocator<U>&) noexcept { }

    T* allocate(std::size_t n) { return static_cast<T*>(TextBlocks::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { TextBlocks::deallocate(p, n * sizeof(T)); }

    friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

} // namespace TextBlocks
