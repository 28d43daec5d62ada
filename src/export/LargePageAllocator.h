#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

// For the flat tables a long log's figures look up at random places: with small pages nearly
// every lookup in a table of many MiB also misses the processor's cache of page addresses, so
// an array of 2 MiB and more asks for large pages. Smaller ones come from the heap as usual.
template <typename T> struct LargePageAllocator
{
    using value_type = T;
    static constexpr std::size_t kLargePage = std::size_t(2) << 20;

    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) noexcept { }

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargePage)
            return static_cast<T*>(::operator new(bytes));
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* memory = std::aligned_alloc(kLargePage, rounded);
        if (!memory)
            throw std::bad_alloc();
#ifdef __linux__
        ::madvise(memory, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kLargePage)
            ::operator delete(memory);
        else
            std::free(memory);
    }

    template <typename U> bool operator==(const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};
