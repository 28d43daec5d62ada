#pragma once

#include "LargePages.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// For the flat tables a long log's figures look up at random places: with small pages nearly
// every lookup in a table of many MiB also misses the processor's cache of page addresses, so
// an array of a large page and more is put in large pages. Smaller ones come from the heap as
// usual.
template <typename T> struct LargePageAllocator
{
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) noexcept { }

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < LargePages::kSize)
            return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(LargePages::allocate(bytes));
    }

    void deallocate(T* memory, std::size_t n) noexcept
    {
        if (n * sizeof(T) < LargePages::kSize)
            ::operator delete(memory);
        else
            std::free(memory);
    }

    template <typename U> bool operator==(const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};
