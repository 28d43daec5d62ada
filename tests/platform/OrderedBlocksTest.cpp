#include "OrderedBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A block's bytes, after a pause that differs from block to block so the two threads finish
// out of order.
void formatSlowly(int block, std::string& out)
{
    std::this_thread::sleep_for(std::chrono::microseconds((block * 7919) % 13 * 100));
    out = std::to_string(block) + ';';
}

TEST(OrderedBlocks, DeliversEveryBlockOnceInOrderWhateverThreadFormatsIt)
{
    for (const int count : { 0, 1, 2, 5, 37 }) {
        std::string delivered;
        std::string expected;
        std::vector<int> byWorker(2, 0);
        OrderedBlocks::run<std::string>(
            count,
            [&](int worker, int block, std::string& out) {
                ASSERT_TRUE(out.empty());
                ++byWorker[static_cast<std::size_t>(worker)];
                formatSlowly(block, out);
            },
            [&](const std::string& out) { delivered += out; });
        for (int i = 0; i < count; ++i)
            expected += std::to_string(i) + ';';
        EXPECT_EQ(delivered, expected) << count << " blocks";
        EXPECT_EQ(byWorker[0] + byWorker[1], count) << count << " blocks";
    }
}

TEST(OrderedBlocks, TheFirstFailingBlockInOrderIsReportedAfterTheBlocksBeforeIt)
{
    // Block 9 fails at once, block 6 only after a pause: block 6's failure is the one reported,
    // and nothing from block 6 on is delivered.
    std::vector<int> delivered;
    try {
        OrderedBlocks::run<std::string>(
            20,
            [&](int, int block, std::string& out) {
                if (block == 6) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    throw std::runtime_error("block 6");
                }
                if (block == 9)
                    throw std::runtime_error("block 9");
                out = std::to_string(block);
            },
            [&](const std::string& out) { delivered.push_back(std::stoi(out)); });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "block 6");
    }
    EXPECT_EQ(delivered, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
}

TEST(OrderedBlocks, AFailingDeliveryStopsTheFormatting)
{
    std::atomic<int> formatted = 0;
    int delivered = 0;
    EXPECT_THROW(OrderedBlocks::run<std::string>(
                     1000,
                     [&](int, int block, std::string& out) {
                         out = std::to_string(block);
                         ++formatted;
                     },
                     [&](const std::string&) {
                         if (++delivered == 3)
                             throw std::runtime_error("disk full");
                     }),
        std::runtime_error);
    EXPECT_EQ(delivered, 3);
    // Only the few blocks held ahead of the failed one were formatted, not the whole run.
    EXPECT_LT(formatted.load(), 20);
}

} // namespace
