#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// A long output made on both cores: blocks are formatted by the calling thread and one helper
// thread, each taking the next block not yet taken, and handed on in block order. Each thread
// hands on the blocks it formatted itself, when their turn comes: a block of a few hundred
// kilobytes is then still in that core's cache as it is copied out, instead of crossing to the
// other core. Only a few blocks are held at a time, so the memory stays a few blocks whatever
// the length.
//
// format(worker, block, buffer) fills an empty buffer (emptied, its memory kept for the next)
// with the bytes of one block; worker is 0 for the calling thread and 1 for the helper, for
// state each thread keeps of its own. It runs on both threads at once, for different blocks.
// deliver(buffer) runs on either thread, one call at a time, in block order.
//
// An exception thrown by format reaches the caller when its block is the next to be handed
// on: every block before it has been delivered, none after it. The first failing block in
// order is the one reported, whichever thread met it first. An exception from deliver stops
// both threads and reaches the caller.
namespace OrderedBlocks {

template <typename Buffer, typename Format, typename Deliver>
void run(int blockCount, Format&& format, Deliver&& deliver)
{
    if (blockCount <= 0)
        return;
    if (blockCount == 1) {
        Buffer buffer;
        format(0, 0, buffer);
        deliver(buffer);
        return;
    }

    // Blocks formatted ahead of the one being handed on: enough to keep both threads busy.
    constexpr int kAhead = 4;
    // A slot to a cache line: the two threads append to their buffers at the same time, and a
    // buffer's size kept next to the other's would bounce between the cores on every append.
    struct alignas(64) Slot
    {
        Buffer bytes;
        bool ready = false;
        int worker = 0;
        std::exception_ptr failed;
    };
    std::vector<Slot> held(kAhead);
    std::mutex mutex;
    std::condition_variable changed;
    int nextToTake = 0;
    int nextToDeliver = 0;
    bool stopped = false;
    std::exception_ptr failure;

    // The loop of both threads: hand on the next block when it is one's own, else format the
    // next one, else wait for a change.
    const auto work = [&](int worker) {
        std::unique_lock lock(mutex);
        while (!stopped && nextToDeliver < blockCount) {
            Slot& next = held[static_cast<std::size_t>(nextToDeliver % kAhead)];
            if (next.ready && next.worker == worker) {
                std::exception_ptr failed = next.failed;
                lock.unlock();
                if (!failed) {
                    try {
                        deliver(next.bytes);
                    } catch (...) {
                        failed = std::current_exception();
                    }
                }
                lock.lock();
                if (failed) {
                    failure = failed;
                    stopped = true;
                } else {
                    next.ready = false;
                    ++nextToDeliver;
                }
                changed.notify_all();
                continue;
            }
            if (nextToTake < blockCount && nextToTake < nextToDeliver + kAhead) {
                const int block = nextToTake++;
                Slot& slot = held[static_cast<std::size_t>(block % kAhead)];
                lock.unlock();
                slot.bytes.resize(0);
                std::exception_ptr failed;
                try {
                    format(worker, block, slot.bytes);
                } catch (...) {
                    failed = std::current_exception();
                }
                lock.lock();
                slot.failed = failed;
                slot.worker = worker;
                slot.ready = true;
                changed.notify_all();
                continue;
            }
            changed.wait(lock);
        }
    };

    {
        std::jthread helper([&] { work(1); });
        work(0);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace OrderedBlocks
