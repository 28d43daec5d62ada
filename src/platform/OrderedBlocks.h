#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// A long output made on both cores: blocks are formatted by the calling thread and one helper
// thread, each taking the next block not yet taken, and handed on in block order by the calling
// thread, which writes one while the helper formats the next. Only a few blocks are held at a
// time, so the memory stays a few blocks whatever the length.
//
// format(worker, block, buffer) fills an empty buffer (emptied, its memory kept for the next) with
// the bytes of one block; worker is 0 for the calling thread and 1 for the helper, for state each
// thread keeps of its own. It runs on both threads at once, for different blocks. deliver(buffer)
// runs on the calling thread only, in block order.
//
// An exception thrown by format reaches the caller when its block is the next to be handed
// on: every block before it has been delivered, none after it. The first failing block in
// order is the one reported, whichever thread met it first. An exception from deliver stops
// the helper as well and reaches the caller.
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
    struct Slot
    {
        Buffer bytes;
        bool ready = false;
        std::exception_ptr failed;
    };
    std::vector<Slot> held(kAhead);
    std::mutex mutex;
    std::condition_variable changed;
    int nextToTake = 0;
    int nextToDeliver = 0;
    bool stopped = false;

    // Under the lock: the next block a thread may format, or -1.
    const auto takeBlock = [&]() -> int {
        if (stopped || nextToTake >= blockCount || nextToTake >= nextToDeliver + kAhead)
            return -1;
        return nextToTake++;
    };
    const auto formatBlock = [&](int worker, int block) {
        Slot& slot = held[static_cast<std::size_t>(block % kAhead)];
        slot.bytes.resize(0);
        std::exception_ptr failed;
        try {
            format(worker, block, slot.bytes);
        } catch (...) {
            failed = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        slot.failed = failed;
        slot.ready = true;
        changed.notify_all();
    };

    std::jthread helper([&] {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] {
                return stopped || nextToTake >= blockCount || nextToTake < nextToDeliver + kAhead;
            });
            const int block = takeBlock();
            if (block < 0)
                return;
            lock.unlock();
            formatBlock(1, block);
            lock.lock();
        }
    });
    // Whatever way the caller leaves, the helper stops after its current block and is joined.
    struct StopHelper
    {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stopped;
        ~StopHelper()
        {
            const std::lock_guard lock(mutex);
            stopped = true;
            changed.notify_all();
        }
    } stopHelper { mutex, changed, stopped };

    std::unique_lock lock(mutex);
    while (nextToDeliver < blockCount) {
        Slot& slot = held[static_cast<std::size_t>(nextToDeliver % kAhead)];
        if (slot.ready) {
            lock.unlock();
            if (slot.failed)
                std::rethrow_exception(slot.failed);
            deliver(slot.bytes);
            lock.lock();
            slot.ready = false;
            ++nextToDeliver;
            changed.notify_all();
            continue;
        }
        const int block = takeBlock();
        if (block >= 0) {
            lock.unlock();
            formatBlock(0, block);
            lock.lock();
            continue;
        }
        changed.wait(lock);
    }
}

} // namespace OrderedBlocks
