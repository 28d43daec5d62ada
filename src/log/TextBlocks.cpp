#include "TextBlocks.h"

#include "LargePages.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kBlockSize = LargePages::kSize;
// Larger texts come from the heap as usual.
constexpr std::size_t kLargest = 4096;

struct Block
{
    // The texts cut from it, and one more while a thread still fills it.
    std::atomic<std::int64_t> uses { 1 };
};

constexpr std::size_t kFirstByte = 64;
static_assert(sizeof(Block) <= kFirstByte);

Block* newBlock() { return new (LargePages::allocate(kBlockSize)) Block; }

void release(Block* block) noexcept
{
    if (block && block->uses.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~Block();
        std::free(block);
    }
}

// The block this thread cuts texts from.
struct Filling
{
    Block* block = nullptr;
    std::size_t used = kBlockSize;
    ~Filling() { release(block); }
};

thread_local Filling filling;

} // namespace

namespace TextBlocks {

void* allocate(std::size_t bytes)
{
    if (bytes > kLargest)
        return ::operator new(bytes);
    Filling& f = filling;
    if (f.used + bytes > kBlockSize) {
        Block* fresh = newBlock();
        release(f.block);
        f.block = fresh;
        f.used = kFirstByte;
    }
    f.block->uses.fetch_add(1, std::memory_order_relaxed);
    char* p = reinterpret_cast<char*>(f.block) + f.used;
    f.used += bytes;
    return p;
}

void deallocate(void* p, std::size_t bytes) noexcept
{
    if (bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    release(reinterpret_cast<Block*>(address & ~(std::uintptr_t(kBlockSize) - 1)));
}

} // namespace TextBlocks
